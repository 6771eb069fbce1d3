/*
 * Resolves the data folder and reads and writes whole files for its callers. Writing goes through
 * a temporary file in a strict order: write, sync, close, rename. Failures come back as false, and
 * failed writes are also logged.
 */
#include "engine/platform/Paths.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/platform/HostStorage.h"

namespace eng {
namespace {
std::string& override() {
    static std::string s;
    return s;
}
}  // namespace

std::string Paths::persistentDataPath() {
    // An empty override selects the default folder.
    std::string dir = override().empty() ? HostStorage::defaultDataDir() : override();
    std::error_code ec;
    // The error code keeps this from throwing; a folder that cannot be created shows up later,
    // when a file in it fails to open.
    std::filesystem::create_directories(dir, ec);
    return dir;
}

void Paths::setPersistentDataPath(const std::string& dir) { override() = dir; }

bool Paths::writeFileAtomic(const std::string& path, const std::string& bytes) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Debug::logError("cannot write " + tmp);
        return false;
    }
    size_t off = 0;
    // write may take only part of the data: if 4 of 10 bytes go out, the next round starts at
    // offset 4.
    while (off < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            Debug::logError("cannot write " + tmp);
            return false;
        }
        off += size_t(n);
    }
    // Synced before the rename, so the new name does not point at data still waiting to be
    // written.
    HostStorage::syncFile(fd);
    ::close(fd);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        Debug::logError("cannot replace " + path);
        return false;
    }
    HostStorage::fileReplaced();
    return true;
}

bool Paths::readFile(const std::string& path, std::string& out, size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // tellg gives -1 on failure. On this path out is left as it was.
    if (size < 0 || size_t(size) > maxBytes) return false;
    in.seekg(0);
    out.resize(size_t(size));
    in.read(out.data(), size);
    return bool(in) || in.eof();
}

}  // namespace eng
