#include "RecordXml.h"

#include "veneer/NestingDepth.h"
#include "veneer/QLogger.h"

#include <QMetaProperty>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace updater::recordxml {

namespace {

void logReaderError(const log4cplus::Logger& log, const QXmlStreamReader& reader)
{
    QLOG_ERROR(log) << "fromXml"
                    << ": " << reader.errorString();
}

void logUnknownTag(const log4cplus::Logger& log, const QStringRef& name)
{
    QLOG_ERROR(log) << "fromXml"
                    << ": unknown tag " << name.toString();
}

// Converts an element's text to the property's type; an empty text or one
// that does not convert leaves a boolean or integer unchanged.
void writeText(QObject& record, const QMetaProperty& property, const QString& text)
{
    switch (property.userType()) {
    case QMetaType::QString:
        property.write(&record, text);
        return;
    case QMetaType::Bool:
        if (!text.isEmpty())
            property.write(
                &record, !(text == QLatin1String("0") || text.compare("false", Qt::CaseInsensitive) == 0));
        return;
    case QMetaType::LongLong: {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (ok)
            property.write(&record, value);
        return;
    }
    default: {
        QVariant value(text);
        if (!text.isEmpty() && value.convert(property.userType()))
            property.write(&record, value);
    }
    }
}

// The text of the element the reader stands on, its children's included, as
// readElementText(IncludeChildElements) gives it, but read flat: Qt's
// version recurses once per level, and a summary or reply nesting a hundred
// thousand levels ran the stack out. Deeper than kMaxDocumentDepth is an
// error of the reader.
bool readNestedText(QXmlStreamReader& reader, QString& text)
{
    int depth = 1;
    while (depth > 0) {
        reader.readNext();
        if (reader.hasError() || reader.atEnd())
            return false;
        if (reader.isStartElement()) {
            if (++depth > pb_utilities::kMaxDocumentDepth) {
                reader.raiseError(QStringLiteral("The document nests too deep."));
                return false;
            }
        } else if (reader.isEndElement()) {
            --depth;
        } else if (reader.isCharacters() || reader.isEntityReference()) {
            text += reader.text();
        }
    }
    return true;
}

} // namespace

void write(const QObject& record, QXmlStreamWriter& writer)
{
    const QMetaObject* meta = record.metaObject();
    writer.writeStartElement(QString::fromLatin1(meta->className()).section(QLatin1String("::"), -1));
    writer.setAutoFormatting(true);
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QVariant value = property.read(&record);
        const QVariantMap map = value.toMap();
        if (!map.isEmpty()) {
            writer.writeStartElement(QString::fromLatin1(property.name()));
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                writer.writeTextElement(it.key(), it.value().toString());
            writer.writeEndElement();
        } else {
            writer.writeTextElement(QString::fromLatin1(property.name()), value.toString());
        }
    }
    writer.writeEndElement();
}

bool read(QObject& record, QXmlStreamReader& reader, const log4cplus::Logger& log)
{
    const QMetaObject* meta = record.metaObject();
    const QString className = QString::fromLatin1(meta->className()).section(QLatin1String("::"), -1);
    while (!reader.isStartElement()) {
        if (reader.hasError()) {
            logReaderError(log, reader);
            return false;
        }
        if (reader.atEnd())
            return true;
        reader.readNext();
    }
    if (reader.name() != className) {
        logUnknownTag(log, reader.name());
        return false;
    }
    for (;;) {
        reader.readNext();
        if (reader.hasError() || reader.atEnd()) {
            logReaderError(log, reader);
            return false;
        }
        if (reader.isEndElement() && reader.name() == className)
            return true;
        if (!reader.isStartElement())
            continue;
        const int index = meta->indexOfProperty(reader.name().toLatin1().constData());
        if (index < meta->propertyOffset()) {
            logUnknownTag(log, reader.name());
            return false;
        }
        const QMetaProperty property = meta->property(index);
        if (property.userType() == QMetaType::QVariantMap) {
            const QString propertyName = reader.name().toString();
            QVariantMap map;
            for (;;) {
                reader.readNext();
                if (reader.hasError() || reader.atEnd()) {
                    logReaderError(log, reader);
                    return false;
                }
                if (reader.isEndElement() && reader.name() == propertyName)
                    break;
                if (reader.isStartElement()) {
                    const QString key = reader.name().toString();
                    QString text;
                    if (!readNestedText(reader, text)) {
                        logReaderError(log, reader);
                        return false;
                    }
                    map.insert(key, text);
                }
            }
            property.write(&record, map);
        } else {
            const QString text = reader.readElementText();
            if (reader.hasError()) {
                logReaderError(log, reader);
                return false;
            }
            writeText(record, property, text);
        }
    }
}

} // namespace updater::recordxml
