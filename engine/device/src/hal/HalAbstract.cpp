#include "device/hal/HalAbstract.h"

#include "device/hwdata/UserData.h"

namespace Hal {

HalAbstract::~HalAbstract() = default;

int HalAbstract::rollBack(int images)
{
    return images;
}

const Utilities::Enums::EProduct& HalAbstract::getProduct() const
{
    return m_product;
}

const Utilities::EMouseModel& HalAbstract::getMouseModel() const
{
    return m_mouseModel;
}

int HalAbstract::getFirmwareVersion()
{
    return -1;
}

double HalAbstract::getFrameRate()
{
    return 25.0;
}

// The defaults take their arguments as the overrides do, which keep them.
// NOLINTBEGIN(performance-unnecessary-value-param)
int HalAbstract::updateFirmware(std::string /*path*/, ProgressCallback /*progress*/)
{
    return -1;
}

int HalAbstract::registerConnectionCallback(ConnectionCallback /*callback*/)
{
    return 0;
}

int HalAbstract::registerButtonCallback(ButtonCallback /*callback*/)
{
    return 0;
}

int HalAbstract::registerExtraCallback(ExtraCallback /*callback*/)
{
    return 0;
}
// NOLINTEND(performance-unnecessary-value-param)

std::shared_ptr<void> HalAbstract::getExtraObject()
{
    return {};
}

} // namespace Hal
