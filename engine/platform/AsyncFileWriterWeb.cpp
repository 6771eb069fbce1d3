#include "engine/platform/AsyncFileWriter.h"

#include "engine/core/Debug.h"
#include "engine/platform/Paths.h"

// A page has one thread: the bytes are written to the in-memory data folder
// at once (that is quick) and the page stores the folder to IndexedDB in the
// background, one whole transaction at a time.

namespace eng {
namespace {
bool& failed() {
    static bool f = false;
    return f;
}
}  // namespace

void AsyncFileWriter::submit(const std::string& path, std::string bytes, std::string failure) {
    if (!Paths::writeFileAtomic(path, bytes)) {
        if (!failure.empty()) Debug::logError(failure);
        failed() = true;
    }
}

bool AsyncFileWriter::pending(const std::string&, std::string&) { return false; }

bool AsyncFileWriter::flush() {
    bool ok = !failed();
    failed() = false;
    return ok;
}

}  // namespace eng
