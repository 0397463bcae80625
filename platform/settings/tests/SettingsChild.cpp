/*
 * Reads a user-scope store in a separate process and prints its entries in a text form that the
 * parent test builds again with describeValue() and compares.
 */
#include "SettingsChild.h"

#include "settings/TypedSettings.h"

#include <QStringList>
#include <QTextStream>

using namespace platform::settings;

QString describeValue(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::QStringList:
        return QLatin1Char('[') + value.toStringList().join(QLatin1Char('|')) + QLatin1Char(']');
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toHex());
    case QMetaType::Double:
        // Seventeen significant digits tell any two different doubles apart, so equal text means
        // an equal number.
        return QString::number(value.toDouble(), 'g', 17);
    default:
        return value.toString();
    }
}

int runSettingsChild(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    // Only the system folder is passed in; the user folder comes from this process's own
    // environment.
    setScopeFolder(QSettings::SystemScope, QString::fromLocal8Bit(argv[0]));
    const auto store
        = openStore(QSettings::UserScope, QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (store->status() != QSettings::NoError)
        return 3;
    QTextStream out(stdout);
    for (const QString& key : store->allKeys()) {
        const QVariant value = store->value(key);
        out << key << '\t' << value.typeName() << '\t' << describeValue(value) << '\n';
    }
    return 0;
}
