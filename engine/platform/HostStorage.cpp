/*
 * Puts the desktop data folder under the user's data or home directory, or else in the working
 * directory, and syncs files with fsync.
 */
#include "engine/platform/HostStorage.h"

#include <cstdlib>

#include <unistd.h>

namespace eng {

std::string HostStorage::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An empty variable counts as unset.
    if (xdg && *xdg) return std::string(xdg) + "/marksman";
    if (home && *home) return std::string(home) + "/.local/share/marksman";
    return "marksman-data";
}

void HostStorage::syncFile(int fd) { ::fsync(fd); }

void HostStorage::fileReplaced() {}

}  // namespace eng
