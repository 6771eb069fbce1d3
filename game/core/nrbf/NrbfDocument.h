#pragma once
// The objects of an MS-NRBF stream, as plain data. The reader fills it; no
// type is ever created from a name found in a file, callers look at class
// names and member values and decide for themselves.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// A member value or array element: null, an inline primitive, or a reference
// to another object of the stream by id.
struct Value {
    enum class Kind { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::None;
    int64_t integer = 0;  // Boolean, Byte, Char code point, integers, TimeSpan, DateTime
    double real = 0;      // Single, Double
    std::string text;     // Decimal
    int32_t ref = 0;

    static Value null() { return {}; }
    static Value reference(int32_t id) {
        Value v;
        v.kind = Kind::Reference;
        v.ref = id;
        return v;
    }
};

// A class's name and members. Objects of one class share it (a file may
// name a layout once and reuse it for many objects).
struct ClassLayout {
    std::string name;
    std::string library;  // "" for system classes
    std::vector<std::string> memberNames;
    std::vector<BinaryType> memberTypes;
    std::vector<PrimitiveType> memberPrimitives;  // per member; None unless primitive
};

struct Object {
    enum class Kind { String, PrimitiveArray, ObjectArray, Class };
    Kind kind = Kind::String;
    std::string text;                           // the string's value
    std::shared_ptr<const ClassLayout> layout;  // classes only
    std::vector<Value> values;                  // member values or array elements
    PrimitiveType elementType = PrimitiveType::None;  // primitive arrays
    BinaryType elementBinaryType = BinaryType::Object;  // object arrays: declared element kind

    const std::string& className() const {
        static const std::string none;
        return layout ? layout->name : none;
    }
    // Index of the member, or -1.
    int member(std::string_view name) const {
        if (!layout) return -1;
        for (size_t i = 0; i < layout->memberNames.size(); ++i)
            if (layout->memberNames[i] == name) return int(i);
        return -1;
    }
};

struct Document {
    int32_t rootId = 0;
    std::map<int32_t, Object> objects;

    const Object* find(int32_t id) const {
        auto it = objects.find(id);
        return it == objects.end() ? nullptr : &it->second;
    }
    const Object* root() const { return find(rootId); }
};

}  // namespace nrbf
