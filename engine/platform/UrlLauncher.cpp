/*
 * Starts xdg-open, found through PATH, with the address as its single argument; a failed start is
 * only logged.
 */
#include "engine/platform/UrlLauncher.h"

#include <spawn.h>

#include "engine/core/Debug.h"

extern char** environ;

namespace eng {

void UrlLauncher::open(const std::string& url) {
    pid_t pid;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        Debug::logError("cannot start xdg-open");
}

}  // namespace eng
