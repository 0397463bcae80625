/*
 * Registers the compiled-in preview pictures once per process, even when several threads ask
 * together.
 */
#include "previews/PreviewResources.h"

#include <QtGlobal>

#include <mutex>

static void registerPreviewResources()
{
    Q_INIT_RESOURCE(previews);
}

namespace shell {

void initPreviewResources()
{
    static std::once_flag once;
    std::call_once(once, registerPreviewResources);
}

} // namespace shell
