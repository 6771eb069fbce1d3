#pragma once
// Writes one object of a plain class as an MS-NRBF stream, the way .NET's
// BinaryFormatter writes a [Serializable] class of primitive, string and
// array fields: the class record with member names and types, strings
// inline (an equal string written again becomes a reference to the first),
// arrays after the class record, then the end marker.
//
// Members are encoded as they are added, into buffers the writer keeps: a
// writer that is reset and used again allocates nothing once its buffers
// have grown to the record's size.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf {

class NrbfWriter {
public:
    NrbfWriter() = default;
    // `library` is the assembly name the class record names, for example
    // "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
    NrbfWriter(std::string_view className, std::string_view library);

    // Starts another record, keeping the buffers.
    void reset(std::string_view className, std::string_view library);

    // Members in declaration order; an empty optional is written as null.
    void addInt32(std::string_view name, int32_t v);
    void addSingle(std::string_view name, float v);
    void addBoolean(std::string_view name, bool v);
    void addString(std::string_view name, const std::optional<std::string>& v);
    void addInt32Array(std::string_view name, const std::optional<std::vector<int32_t>>& v);
    void addStringArray(std::string_view name, const std::optional<std::vector<std::string>>& v);

    // The stream, into `out` (its room is reused).
    void finish(std::string& out);
    std::string finish();

private:
    void member(std::string_view name, uint8_t binaryType);
    // A string value: a new string record, or a reference to an equal one.
    void string(std::string& to, std::string_view s);

    struct Array {
        int32_t id;
        bool strings;
        uint32_t first, count;  // into ints_ or elements_
    };
    struct Known {
        uint64_t hash;
        uint32_t offset, length;  // into text_
        int32_t id;
    };

    std::string className_, library_;
    int32_t members_ = 0;
    int32_t nextId_ = 0;
    std::string names_, types_, infos_, values_, arrays_;
    std::vector<Array> pending_;
    std::vector<int32_t> ints_;
    std::vector<std::pair<uint32_t, uint32_t>> elements_;  // offset and length in text_
    std::string text_;                                     // each distinct string once, and array elements
    std::vector<Known> known_;
};

}  // namespace nrbf
