/*
 * Registers the edit_images resource on the first call; later calls do nothing.
 */
#include "tools/EditResources.h"

#include <QtGlobal>

void initEditModeResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(edit_images);
        return true;
    }();
    (void)done;
}
