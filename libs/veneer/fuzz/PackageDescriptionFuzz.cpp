/*
 * Fuzz entry that saves the input as a scratch file and runs the package and skin description
 * readers over it. Most results are ignored, as those readers only have to survive the input.
 */
#include "QuietMessages.h"
#include "ScratchFolder.h"
#include "VeneerFuzzEntries.h"

#include "veneer/BoundedDomDocument.h"
#include "veneer/packages/ModuleTools.h"
#include "veneer/skins/SkinManager.h"

#include <QString>
#include <QtGlobal>

namespace qpfuzz {

bool packageDescription(const std::uint8_t* data, std::size_t size)
{
    const QuietMessages quiet;
    const QString file = QString::fromStdString(writeScratchFile("description.xml", data, size));
    QString text;
    bool global = false;
    const bool read = ModuleTools::getModuleIdFromXml(file, text);
    ModuleTools::getModuleVersionFromXml(file, text);
    ModuleTools::getModuleApiVersionFromXml(file, text);
    ModuleTools::getModulePlatformFromXml(file, text);
    ModuleTools::getDLLNameFromXml(file, text);
    ModuleTools::getGlobalFolderFromXml(file, global);
    ModuleTools::getOcrFromXml(file);
    SkinManager::instance()->getSkinIdFromXml(file, text);
    // False only when a module id was read from a document whose nesting exceeds the limit: input
    // that deep has to be refused.
    return !read
        || pb_utilities::xmlNestingWithin(
            QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
}

} // namespace qpfuzz
