#include "device/scanner/MosaixUtilities.h"

#include "config/ConfigManager.h"
#include "config/Enums.h"
#include "foundation/logging/BaseLogger.h"
#include "veneer/ErrorCodes.h"

namespace velmor {

int selectProductProfile(int product)
{
    const char* const tag = "./desktop/utils/Driver.MosaixUtilities";
    const QString name = Utilities::Enums::productToString(product);
    const QString path = QStringLiteral(":/driver_profiles/%1.xml").arg(name);
    Utilities::ConfigManager* manager = Utilities::ConfigManager::instance();
    if (!manager->loadFromXmlFile(path)) {
        LoggerSingleton::instance().logWarning(
            tag, "Could not read profile %s  (product %i)", path.toUtf8().constData(), product);
        return pb_utilities::ErrorCodes::CONFIG_PROFILE_NOT_FOUND;
    }
    if (!manager->setProfile(name)) {
        LoggerSingleton::instance().logError(
            tag, "Cannot select profile %s  - sth. is wrong here", name.toUtf8().constData());
        return pb_utilities::ErrorCodes::CONFIG_PROFILE_NOT_FOUND;
    }
    return pb_utilities::ErrorCodes::LIFE_IS_PEACHY;
}

} // namespace velmor
