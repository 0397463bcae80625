/*
 * Turns reply text into the flat map the window works with. parse() checks the nesting, reads the
 * text with RapidJSON and walks the top-level members in document order, so an error member hides
 * those after it. It adds to the map it is given and returns nothing: text that nests too deep or
 * is malformed leaves the map as it was.
 */
#include "facebook/FacebookReply.h"

#include "veneer/NestingDepth.h"

#include <rapidjson/document.h>

#include <QtDebug>

#include <cmath>
#include <cstdint>
#include <exception>

namespace FacebookReply {

namespace {

// ECMAScript's ToInt32: toward zero, then modulo 2^32 into the signed range.
std::int32_t toInt32(const rapidjson::Value& number)
{
    // Integers are wrapped by casts, without a detour through double that could lose low digits:
    // 4294967301 gives 5.
    if (number.IsInt64())
        return std::int32_t(std::uint32_t(std::uint64_t(number.GetInt64())));
    if (number.IsUint64())
        return std::int32_t(std::uint32_t(number.GetUint64()));
    const double value = number.GetDouble();
    if (!std::isfinite(value))
        return 0;
    constexpr double kTwo32 = 4294967296.0;
    double wrapped = std::fmod(std::trunc(value), kTwo32);
    // fmod keeps the sign, and a negative double has no defined cast to unsigned: -1.5 is
    // truncated to -1, becomes 4294967295 here and comes out as -1.
    if (wrapped < 0)
        wrapped += kTwo32;
    return std::int32_t(std::uint32_t(wrapped));
}

} // namespace

void parse(Reply& reply, const QString& text)
{
    qDebug().noquote() << "inReply" << text.size();
    try {
        // The document's own member order decides which members count, so
        // the parser is one that keeps it.
        const QByteArray utf8 = text.toUtf8();
        // RapidJSON's reader recurses once per level.
        if (!pb_utilities::jsonNestingWithin(utf8)) {
            qDebug() << "The reply nests too deep";
            return;
        }
        rapidjson::Document document;
        document.Parse(utf8.constData(), utf8.size());
        if (document.HasParseError() || !document.IsObject())
            return;
        for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
            const QString name
                = QString::fromUtf8(member->name.GetString(), int(member->name.GetStringLength()));
            const rapidjson::Value& value = member->value;
            // The match is case-sensitive and anywhere in the name.
            // {"id":"7","error":{},"name":"x"} leaves id and error in the map, but no name.
            if (name.contains(QLatin1String("error"))) {
                qDebug() << "ItemName: " << name;
                reply.insert(name, kErrorUnknown);
                return;
            }
            // insert() replaces, so of two members with one name the later string or number
            // stands.
            if (value.IsString()) {
                reply.insert(name, QString::fromUtf8(value.GetString(), int(value.GetStringLength())));
                qDebug() << "ItemName: " << name;
            } else if (value.IsNumber()) {
                reply.insert(name, QString::number(toInt32(value)));
                qDebug() << "ItemName: " << name;
            }
        }
    } catch (const std::exception&) {
        qDebug() << "An exception occured while evaluating the reply";
        reply.insert(QStringLiteral("error"), kErrorUnknown);
    }
}

} // namespace FacebookReply
