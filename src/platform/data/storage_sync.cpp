#include "hop/platform/data/storage_sync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hop {

#ifdef __EMSCRIPTEN__
// The page's glue (web/pre.js) mounts the directory, owns the sync queue and records whether
// storage was granted.
// clang-format off
void StorageChanged() {
    EM_ASM({ if (Module.hopSyncStorage) Module.hopSyncStorage(); });
}
bool StorageIsPersistent() {
    return EM_ASM_INT({ return Module.hopStorage == 'persistent' ? 1 : 0; }) != 0;
}
// clang-format on
#else
void StorageChanged() {}
bool StorageIsPersistent() { return true; }
#endif

}  // namespace hop
