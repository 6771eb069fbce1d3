#include "engine/platform/HostStorage.h"

#include <emscripten.h>

// In the page the data folder is an IndexedDB-backed file system mounted by
// the page's start-up (see app/WebMain.cpp). Files are written and renamed in
// memory, then the folder is stored back to IndexedDB. One store runs in one
// IndexedDB transaction, which commits whole or not at all, so the database
// holds the old file or the new one, never a torn one.

EM_JS(void, marksman_persist_data, (), {
    if (typeof Module.marksmanPersist === "function") Module.marksmanPersist();
});

namespace eng {

std::string HostStorage::defaultDataDir() { return "/data"; }

// The file lives in memory until the folder is stored back.
void HostStorage::syncFile(int) {}

void HostStorage::fileReplaced() { marksman_persist_data(); }

}  // namespace eng
