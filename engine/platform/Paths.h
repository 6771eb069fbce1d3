#pragma once
// The per-user data folder: $XDG_DATA_HOME/marksman (or ~/.local/share/marksman),
// or the folder given with --data-dir. Created on first use.
#include <string>

namespace eng {

class Paths {
public:
    static std::string persistentDataPath();
    static void setPersistentDataPath(const std::string& dir);
    // Writes the bytes to a temporary file beside the target and renames it
    // over the target, so a crash mid-write leaves the old file whole.
    static bool writeFileAtomic(const std::string& path, const std::string& bytes);
    static bool readFile(const std::string& path, std::string& out, size_t maxBytes = 64u << 20);
};

}  // namespace eng
