/*
 * Ties the module's installed translators to a count of acquire calls not yet released: the first
 * loads and installs them, the last removes them.
 */
#include "framework/ModuleTranslation.h"

#include "veneer/ConfigUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <memory>
#include <vector>

namespace ModuleTranslation {

namespace {

// The frame is linked into each module with hidden symbols, so every module
// keeps its own count and translators.
struct State {
    int users = 0;
    std::vector<std::unique_ptr<QTranslator>> translators;
};

State& state()
{
    static State instance;
    return instance;
}

} // namespace

void acquire(const QString& folder)
{
    State& s = state();
    // The count rises even when nothing is installed, so each acquire still pairs with one
    // release.
    if (s.users++ > 0 || !QCoreApplication::instance())
        return;
    const QString language = pb_utilities::ConfigUi().language();
    // For the language de_DE this matches names ending in _de_DE.qm.
    const QStringList pattern{QStringLiteral("*_") + language + QStringLiteral(".qm")};
    const QStringList files = QDir(folder).entryList(pattern, QDir::Files);
    for (const QString& file : files) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(folder + QLatin1Char('/') + file)
            && QCoreApplication::installTranslator(translator.get()))
            s.translators.push_back(std::move(translator));
    }
}

void release()
{
    State& s = state();
    // A release at zero changes nothing. With two users the first call goes from 2 to 1 and stops
    // here; the second reaches 0 and goes on.
    if (s.users == 0 || --s.users > 0)
        return;
    for (const auto& translator : s.translators)
        QCoreApplication::removeTranslator(translator.get());
    s.translators.clear();
}

} // namespace ModuleTranslation
