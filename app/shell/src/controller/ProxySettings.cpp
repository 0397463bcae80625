/*
 * Reads the stored proxy choice from the configuration and applies it.
 */
#include "shell/controller/ProxySettings.h"

#include "veneer/ConfigUi.h"

namespace shell {

void applyProxySettings()
{
    dialogs::applyProxyChoice(dialogs::storedProxyChoice(pb_utilities::ConfigUi()));
}

} // namespace shell
