#pragma once
// Reads an MS-NRBF stream (the format of .NET's BinaryFormatter) into a
// Document. Safe on any input: every length and count is checked against
// fixed limits and against the bytes that are left before anything is
// allocated, nesting is bounded, and records this reader does not know or
// does not need (remoting calls, members without type information) reject
// the stream with a message instead of being guessed at.
#include <optional>
#include <string>
#include <string_view>

#include "game/core/nrbf/NrbfDocument.h"

namespace nrbf {

struct ReaderLimits {
    size_t maxInput = 1u << 20;
    size_t maxString = 64u << 10;
    size_t maxArray = 1u << 16;
    size_t maxMembers = 1024;
    size_t maxObjects = 1u << 16;
    int maxDepth = 32;
};

class NrbfReader {
public:
    // The document, or nothing with the reason in `error`.
    static std::optional<Document> parse(std::string_view bytes, std::string* error,
                                         const ReaderLimits& limits = {});
};

}  // namespace nrbf
