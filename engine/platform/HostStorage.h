#pragma once
// What the data folder needs from the machine it runs on. The desktop keeps it
// under the user's home and syncs each file before the rename that makes it the
// record; the page keeps it in an IndexedDB-backed folder that is stored back
// after each replace (HostStorageWeb.cpp).
#include <string>

namespace eng {

class HostStorage {
public:
    // The folder used when none was given.
    static std::string defaultDataDir();
    // The bytes of an open, fully written file reach the disk.
    static void syncFile(int fd);
    // A file of the data folder was replaced.
    static void fileReplaced();
};

}  // namespace eng
