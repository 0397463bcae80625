/*
 * Feeds one input to both XML readers of the updater and tests that an update record survives
 * being written and read again.
 */
#include "QuietMessages.h"
#include "UpdaterFuzzEntries.h"

#include "updater/UpdateRecords.h"

#include <QString>
#include <QtGlobal>

namespace qpfuzz {

namespace {

QString componentsOf(const updater::UpdateInfo& info)
{
    QString text;
    for (const updater::ComponentInfo& component : info.newUpdate())
        text += component.toXml();
    return text;
}

} // namespace

bool updateRecord(const std::uint8_t* data, std::size_t size)
{
    const QuietMessages quiet;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    updater::ComponentInfo component;
    component.fromXml(text);
    updater::UpdateInfo info;
    bool holds = true;
    // Input that does not read as a record counts as holding. Otherwise the copy must read too,
    // and its components' XML must have the same total length; the text itself is not compared.
    if (info.fromXml(text)) {
        updater::UpdateInfo again;
        holds = again.fromXml(info.toXml()) && componentsOf(again).size() == componentsOf(info).size();
    }
    return holds;
}

} // namespace qpfuzz
