#pragma once
// The objects of an MS-NRBF stream, as plain data. The reader fills it; no
// type is ever created from a name found in a file, callers look at class
// names and member values and decide for themselves.
#include <cstdint>
#include <algorithm>
#include <span>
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

// Ids of the stream (objects, layouts, libraries) to positions in the
// document's lists: open addressing in one table that keeps its room when
// cleared, so parsing again into the same document does not allocate.
class IdIndex {
public:
    void clear() {
        std::fill(slots_.begin(), slots_.end(), Slot{});
        used_ = 0;
    }
    // The position stored for `id`, or -1.
    int32_t find(int32_t id) const {
        if (slots_.empty()) return -1;
        for (size_t i = start(id);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[i];
            if (s.position < 0) return -1;
            if (s.id == id) return s.position;
        }
    }
    // False when `id` is there already.
    bool insert(int32_t id, int32_t position) {
        if ((used_ + 1) * 2 > slots_.size()) grow();
        for (size_t i = start(id);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& s = slots_[i];
            if (s.position < 0) {
                s = {id, position};
                ++used_;
                return true;
            }
            if (s.id == id) return false;
        }
    }
    size_t size() const { return used_; }

private:
    struct Slot {
        int32_t id = 0;
        int32_t position = -1;
    };
    size_t start(int32_t id) const {
        return size_t((uint64_t(uint32_t(id)) * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
    }
    void grow() {
        std::vector<Slot> old(std::max<size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        used_ = 0;
        for (const Slot& s : old)
            if (s.position >= 0) insert(s.id, s.position);
    }
    std::vector<Slot> slots_;
    size_t used_ = 0;
};

// A member value or array element: null, an inline primitive, or a reference
// to another object of the stream by id.
struct Value {
    enum class Kind { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::None;
    int64_t integer = 0;    // Boolean, Byte, Char code point, integers, TimeSpan, DateTime
    double real = 0;        // Single, Double
    std::string_view text;  // Decimal, as written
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
    std::string_view name;
    std::string_view library;  // "" for system classes
    std::span<const std::string_view> memberNames;
    std::span<const BinaryType> memberTypes;
    std::span<const PrimitiveType> memberPrimitives;  // per member; None unless primitive

    uint32_t firstMember_ = 0, memberCount_ = 0;  // where the parser put them
};

struct Object {
    enum class Kind { String, PrimitiveArray, ObjectArray, Class };
    Kind kind = Kind::String;
    std::string_view text;                     // the string's value
    const ClassLayout* layout = nullptr;       // classes only
    std::span<const Value> values;             // member values or array elements
    PrimitiveType elementType = PrimitiveType::None;    // primitive arrays
    BinaryType elementBinaryType = BinaryType::Object;  // object arrays: declared element kind

    std::string_view className() const { return layout ? layout->name : std::string_view(); }
    // Index of the member, or -1; `hint` is where it is looked for first.
    int member(std::string_view name, size_t hint = 0) const {
        if (!layout) return -1;
        const size_t n = layout->memberNames.size();
        if (hint < n && layout->memberNames[hint] == name) return int(hint);
        for (size_t i = 0; i < n; ++i)
            if (layout->memberNames[i] == name) return int(i);
        return -1;
    }

    uint32_t firstValue_ = 0, valueCount_ = 0;  // where the parser put them
    int32_t layoutIndex_ = -1;
};

// Every text in it is a view of the bytes it was read from, which must
// outlive it. Moving keeps it whole; copying is not allowed.
struct Document {
    Document() = default;
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    int32_t rootId = 0;
    std::vector<std::pair<int32_t, Object>> objects;  // in the order they were defined

    const Object* find(int32_t id) const {
        int32_t at = index.find(id);
        return at < 0 ? nullptr : &objects[size_t(at)].second;
    }
    const Object* root() const { return find(rootId); }

    // What the objects' views point into; the reader fills it.
    IdIndex index;
    std::vector<Value> valueStore;
    std::vector<ClassLayout> layouts;
    std::vector<std::string_view> nameStore;
    std::vector<BinaryType> typeStore;
    std::vector<PrimitiveType> primitiveStore;
    IdIndex layoutIds, libraryIds;
    std::vector<std::string_view> libraryStore;
};

}  // namespace nrbf
