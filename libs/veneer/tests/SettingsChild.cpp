/*
 * Runs as the child side of the settings tests: it points both settings scopes at the given
 * folders, opens ConfigUi and prints a line for each listed key that holds a value. The type name
 * comes from the stored value and the text from the typed accessor, so a line shows both sides of
 * the conversion.
 */
#include "SettingsChild.h"

#include "keychain/InMemoryKeychain.h"
#include "settings/TypedSettings.h"
#include "veneer/ConfigUi.h"

#include <QPoint>
#include <QTextStream>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Gives points and string lists a fixed form, since QVariant has no text for a point and none for
// a list of several strings. QPoint(120, -8) becomes "120,-8", while false and 1.5 go through
// toString().
QString text(const QVariant& value)
{
    if (value.userType() == QMetaType::QPoint)
        return QStringLiteral("%1,%2").arg(value.toPoint().x()).arg(value.toPoint().y());
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char('|'));
    return value.toString();
}

} // namespace

int runSettingsChild(int argc, char** argv)
{
    // The count covers the two folders alone, with no program name or flag in front.
    if (argc != 2)
        return 2;
    // Both folders are set before ConfigUi is built, so that it works on the given stores.
    platform::settings::setScopeFolder(QSettings::UserScope, QString::fromLocal8Bit(argv[0]));
    platform::settings::setScopeFolder(QSettings::SystemScope, QString::fromLocal8Bit(argv[1]));
    platform::keychain::InMemoryKeychain keychain;
    platform::keychain::ScopedKeychain useKeychain(keychain);

    const pb_utilities::ConfigUi settings;
    using Read = std::function<QVariant()>;
    // The accessors are wrapped in functions so that each runs only if its key turns out to hold a
    // value. The order here is the order of the printed lines.
    const std::vector<std::pair<const pb_utilities::ConfigKey*, Read>> keys = {
        {&configUi::jpegQuality, [&] { return QVariant(settings.jpegQuality()); }},
        {&configUi::alwaysOnTop, [&] { return QVariant(settings.alwaysOnTop()); }},
        {&configUi::renderingDelayFactorToDisableAlpha,
            [&] { return QVariant(settings.renderingDelayFactorToDisableAlpha()); }},
        {&configUi::language, [&] { return QVariant(settings.language()); }},
        {&configUi::windowPosition, [&] { return QVariant(settings.windownPosition()); }},
        {&configUi::ocrLanguages, [&] { return QVariant(settings.ocrLanguages()); }},
        {&configUi::scanResolution, [&] { return QVariant(settings.scanResolution()); }},
    };
    QTextStream out(stdout);
    for (const auto& [key, read] : keys) {
        const QVariant stored = settings.get(*key, false);
        // A key without a stored value is left out, so an accessor's default can't pass for
        // something that was saved.
        if (stored.isValid())
            out << key->first << '\t' << stored.typeName() << '\t' << text(read()) << '\n';
    }
    return 0;
}
