#pragma once
// The save record in the MS-NRBF format of .NET's BinaryFormatter: one class
// record "Save" with the fields by name in declaration order. Reading takes
// members by name, so an older record that lacks later fields loads with
// those fields absent (zero, false or null), and unknown members are skipped.
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Save.h"

class SaveSerializer {
public:
    // The assembly name the class record names: the game's code module.
    static const char* const kLibrary;

    static std::string toBytes(const Save& save);
    // The same into `out`, reusing its room: a caller that keeps the buffer
    // encodes without allocating.
    static void toBytes(const Save& save, std::string& out);
    // The record, or nothing with the reason in `error` (damaged stream,
    // another class, a member of the wrong type).
    static std::optional<Save> fromBytes(std::string_view bytes, std::string* error);
};
