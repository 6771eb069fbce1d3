#pragma once
// Reads an MS-NRBF stream (the format of .NET's BinaryFormatter) into a
// Document. Safe on any input: every length and count is checked against
// fixed limits and against the bytes that are left before anything is
// allocated; one budget for the whole stream bounds the records, the values
// (each null of a run counts), the string bytes kept and the nesting, on
// every path; and records this reader does not know or does not need
// (remoting calls, members without type information) reject the stream with
// a message instead of being guessed at. Running out of memory rejects too.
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
    // For the whole stream: records of any kind, values and array elements,
    // bytes of every string kept (values, names, libraries).
    size_t maxRecords = 1u << 17;
    size_t maxValues = 1u << 18;
    size_t maxStringBytes = 1u << 20;
    int maxDepth = 32;
};

class NrbfReader {
public:
    // The document, or nothing with the reason in `error`. Its texts are
    // views of `bytes`, so the bytes must outlive it.
    static std::optional<Document> parse(std::string_view bytes, std::string* error,
                                         const ReaderLimits& limits = {});
    static std::optional<Document> parse(std::string&& bytes, std::string* error, const ReaderLimits& limits = {}) = delete;
    // The same into a document kept by the caller: its room is reused, so a
    // caller that reads often does not allocate once it has grown.
    static bool parseInto(std::string_view bytes, Document& into, std::string* error, const ReaderLimits& limits = {});
    static bool parseInto(std::string&& bytes, Document& into, std::string* error, const ReaderLimits& limits = {}) = delete;
};

}  // namespace nrbf
