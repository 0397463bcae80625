#include "shell/launch/LaunchAtLoginHelper.h"

#include <utility>

LaunchAtLoginHelper::LaunchAtLoginHelper(LaunchAtLoginController controller)
    : m_controller(std::move(controller))
{
}

bool LaunchAtLoginHelper::isEnabled() const
{
    return m_controller.launchAtLogin();
}

bool LaunchAtLoginHelper::enable()
{
    m_controller.setLaunchAtLogin(true);
    return m_controller.launchAtLogin();
}

bool LaunchAtLoginHelper::disable()
{
    m_controller.setLaunchAtLogin(false);
    return !m_controller.launchAtLogin();
}
