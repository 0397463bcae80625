/*
 * Writes settings as XML elements and reads them back into a staging list, leaving the stores
 * untouched. stageElement walks the children of the group's element, looks each one up among the
 * known keys and passes its "user" text through variantFromText, unfitReason and a last conversion
 * to the key's type. One misfit empties the whole list, so a caller gets either every usable value
 * or none. Unknown keys and empty values are no misfits: they are left out.
 */
#include "ConfigXml.h"

#include "ConfigChecks.h"
#include "settings/StoreNames.h"
#include "veneer/Exceptions.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace pb_utilities::detail {

namespace {

// Why a converted value cannot be written into its key, or an empty text.
QString unfitReason(const ConfigKey& key, const QVariant& value)
{
    // Turns the exception into text, so that stageElement can gather the reasons of several keys
    // instead of ending at the first.
    try {
        checkWrite(key, value);
    } catch (const Exceptions::ConfigAttributeException& e) {
        return QString::fromLocal8Bit(e.message().c_str());
    }
    // The type check looks at types alone: the text "abc" passes checkWrite for an Int key without
    // bounds and is caught only here.
    if (!readsAsKeyType(key.second, value))
        return QStringLiteral("The value '%1' of the setting '%2' does not read as a '%3'.")
            .arg(value.toString(), key.first, QString::fromLatin1(key.second.defaultValue().typeName()));
    return QString();
}

} // namespace

void writeKeyElement(QXmlStreamWriter& writer, const ConfigKey& key, const QString& user)
{
    const ConfigProperty& property = key.second;
    writer.writeEmptyElement(key.first);
    writer.writeAttribute(QStringLiteral("default"), property.defaultValue().toString());
    writer.writeAttribute(QStringLiteral("user"), user);
    writer.writeAttribute(QStringLiteral("type"), QString::fromLatin1(property.defaultValue().typeName()));
    writer.writeAttribute(QStringLiteral("min"), property.minimum().toString());
    writer.writeAttribute(QStringLiteral("max"), property.maximum().toString());
}

bool stageElement(QXmlStreamReader& reader, const QString& group, const PropertyMap& keys,
    std::vector<std::pair<ConfigKey, QVariant>>& values, QString& error)
{
    values.clear();
    if (!reader.isStartElement() || reader.name() != group) {
        error
            = QStringLiteral("The element '%1' holds no '%2' settings.").arg(reader.name().toString(), group);
        return false;
    }
    QStringList problems;
    while (reader.readNextStartElement()) {
        const auto found = keys.find(reader.name().toString());
        if (found == keys.end()) {
            reader.skipCurrentElement();
            continue;
        }
        const ConfigKey key(found->first, found->second);
        const QXmlStreamAttributes attributes = reader.attributes();
        const QString user = attributes.value(QLatin1String("user")).toString();
        if (!user.isEmpty()) {
            const QString typeName = attributes.value(QLatin1String("type")).toString();
            const QVariant value = settings::variantFromText(user, typeName);
            QVariant typed = value;
            QString reason = value.isNull()
                ? QStringLiteral("The value '%1' of the setting '%2' does not read as a '%3'.")
                      .arg(user, key.first, typeName)
                : unfitReason(key, value);
            // Stored with the setting's own type, whatever type the document
            // claims: a number given as text is still a number.
            if (reason.isEmpty() && typed.userType() != key.second.type()
                && !typed.convert(key.second.type()))
                reason = QStringLiteral("The value '%1' of the setting '%2' does not read as a '%3'.")
                             .arg(user, key.first, QString::fromLatin1(key.second.defaultValue().typeName()));
            // A key that occurs twice is staged twice, and commit writes the entries in this
            // order, so the later one wins.
            if (reason.isEmpty())
                values.emplace_back(key, typed);
            else
                problems << reason;
        }
        // Moves to the end of this child; otherwise readNextStartElement would step into its own
        // children.
        reader.skipCurrentElement();
    }
    // readNextStartElement also returns false on a parse error, so the end of the loop alone does
    // not prove a complete element. This error outranks the problems collected so far.
    if (reader.hasError()) {
        error = QStringLiteral("The settings document breaks off at line %1: %2")
                    .arg(reader.lineNumber())
                    .arg(reader.errorString());
        values.clear();
        return false;
    }
    if (!problems.isEmpty()) {
        error = problems.join(QLatin1Char(' '));
        values.clear();
        return false;
    }
    error.clear();
    return true;
}

} // namespace pb_utilities::detail
