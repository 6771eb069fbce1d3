#pragma once
// Writes one object of a plain class as an MS-NRBF stream, the way .NET's
// BinaryFormatter writes a [Serializable] class of primitive, string and
// array fields: the class record with member names and types, strings
// inline (an equal string written again becomes a reference to the first),
// arrays after the class record, then the end marker.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace nrbf {

class NrbfWriter {
public:
    // `library` is the assembly name the class record names, for example
    // "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
    NrbfWriter(std::string className, std::string library);

    // Members in declaration order; an empty optional is written as null.
    void addInt32(const std::string& name, int32_t v);
    void addSingle(const std::string& name, float v);
    void addBoolean(const std::string& name, bool v);
    void addString(const std::string& name, const std::optional<std::string>& v);
    void addInt32Array(const std::string& name, const std::optional<std::vector<int32_t>>& v);
    void addStringArray(const std::string& name, const std::optional<std::vector<std::string>>& v);

    std::string finish() const;

private:
    using MemberValue = std::variant<int32_t, float, bool, std::optional<std::string>,
                                     std::optional<std::vector<int32_t>>, std::optional<std::vector<std::string>>>;
    struct Member {
        std::string name;
        MemberValue value;
    };
    std::string className_;
    std::string library_;
    std::vector<Member> members_;
};

}  // namespace nrbf
