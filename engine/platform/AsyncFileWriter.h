#pragma once
// Writes whole files on a thread of its own, each through Paths::writeFileAtomic
// (temporary file, fsync, rename), so the caller never waits on the disk and a
// crash at any moment leaves the old file or the new one. When several
// versions of one file are waiting, only the newest is written. Quitting
// (static destruction, or flush()) waits for the last write.
#include <string>

namespace eng {

class AsyncFileWriter {
public:
    // Hands the bytes over; `failure` is logged if this version cannot be written.
    static void submit(const std::string& path, std::string bytes, std::string failure);
    // The newest bytes handed over for this path that are not yet on disk.
    static bool pending(const std::string& path, std::string& bytes);
    // Waits until everything handed over is written. False when a write
    // failed since the last flush.
    static bool flush();
};

}  // namespace eng
