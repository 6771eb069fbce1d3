#pragma once
// The save file: the persistent data folder, "/", then GameSetting::GameFileName.
// Every holder of the progress reads the whole record with read() and writes
// the whole record back with write(); the last writer wins.
#include <string>

#include "game/core/Save.h"

class SaveFile {
public:
    static std::string path();

    // The stored record (or the newest one handed to the writer and not yet
    // on disk), or a new default record when there is no file. A file that
    // exists but is not a readable Save record is moved aside (the name plus
    // ".corrupt") before the default record is used, and the log says so.
    // So is a file that the previous start read and then died before its
    // first level frame (see startCompleted).
    static Save read();
    // The level controller's load: read, repair, and write back when a
    // repair applied.
    static Save readRepaired();
    // Encodes the record and hands it to the writer thread, which replaces
    // the file through a temporary file renamed over the old one; a failure
    // is logged there and leaves the old file intact. False only when the
    // record cannot be handed over.
    static bool write(const Save& save);
    // Waits for the writes handed over; false when one failed since the last flush.
    static bool flush();
    // The developer reset: a new default record over the file.
    static bool reset();

    // The first level frame has run (or the program is quitting in order):
    // the file this start read did not kill it, so the marker left beside
    // the file while reading goes.
    static void startCompleted();

    // The largest file read; anything larger is not a save file of ours.
    static constexpr size_t kMaxFileBytes = 1u << 20;
};
