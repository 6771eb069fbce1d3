#pragma once
// The save file: the persistent data folder, "/", then GameSetting::GameFileName.
// Every holder of the progress reads the whole record with read() and writes
// the whole record back with write(); the last writer wins.
#include <string>

#include "game/core/Save.h"

class SaveFile {
public:
    static std::string path();

    // The stored record, or a new default record when there is no file. A
    // file that exists but is not a readable Save record is moved aside (the
    // name plus ".corrupt") before the default record is used, and the log
    // says so.
    static Save read();
    // The level controller's load: read, repair, and write back when a
    // repair applied.
    static Save readRepaired();
    // Through a temporary file renamed over the old one. False (with a log
    // line) when the file could not be written; the old file is then intact.
    static bool write(const Save& save);
    // The developer reset: a new default record over the file.
    static bool reset();

    // The largest file read; anything larger is not a save file of ours.
    static constexpr size_t kMaxFileBytes = 1u << 20;
};
