#include "game/core/nrbf/NrbfReader.h"

#include <cstring>
#include <stdexcept>

namespace nrbf {
namespace {

struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Parser {
public:
    Parser(std::string_view in, const ReaderLimits& limits) : in_(in), lim_(limits) {}

    Document run() {
        if (in_.size() > lim_.maxInput) fail("stream of " + std::to_string(in_.size()) + " bytes is too large");
        if (u8() != uint8_t(RecordType::SerializedStreamHeader)) fail("no stream header");
        doc_.rootId = i32();
        i32();  // header id
        int32_t major = i32(), minor = i32();
        if (major != 1 || minor != 0)
            fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        for (;;) {
            uint8_t rt = u8();
            if (rt == uint8_t(RecordType::MessageEnd)) break;
            Value v = record(rt, 0, false);
            if (v.kind != Value::Kind::Reference) fail("a value record outside any object");
        }
        if (!doc_.find(doc_.rootId)) fail("the root object " + std::to_string(doc_.rootId) + " is missing");
        return std::move(doc_);
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw Malformed(what + " (at byte " + std::to_string(pos_) + ")");
    }
    size_t left() const { return in_.size() - pos_; }
    void need(size_t n) const {
        if (n > left()) fail("truncated: " + std::to_string(n) + " bytes needed, " + std::to_string(left()) + " left");
    }
    template <class T> T raw() {
        need(sizeof(T));
        T v;
        std::memcpy(&v, in_.data() + pos_, sizeof(T));  // the format is little-endian, like our targets
        pos_ += sizeof(T);
        return v;
    }
    uint8_t u8() { return raw<uint8_t>(); }
    int32_t i32() { return raw<int32_t>(); }

    // The stream's budget, spent as records are read.
    void spendRecord() {
        if (++records_ > lim_.maxRecords) fail("too many records");
    }
    void spendValues(size_t n) {
        if (n > lim_.maxValues - values_) fail("too many values");
        values_ += n;
    }
    void spendString(size_t n) {
        if (n > lim_.maxStringBytes - stringBytes_) fail("too much text");
        stringBytes_ += n;
    }

    int32_t count(const char* what, size_t limit) {
        int32_t n = i32();
        if (n < 0 || size_t(n) > limit)
            fail(std::string(what) + " of " + std::to_string(n) + " is out of bounds");
        return n;
    }

    // LengthPrefixedString: 7-bit encoded length, then UTF-8 bytes.
    std::string lps() {
        uint32_t len = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) fail("bad string length prefix");
            uint8_t b = u8();
            len |= uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (len > lim_.maxString) fail("string of " + std::to_string(len) + " bytes is too long");
        need(len);
        spendString(len);
        std::string s(in_.data() + pos_, len);
        pos_ += len;
        return s;
    }

    static bool validPrimitive(uint8_t p) { return p >= 1 && p <= 18 && p != 4; }
    PrimitiveType primitiveType() {
        uint8_t p = u8();
        if (!validPrimitive(p)) fail("unknown primitive type " + std::to_string(p));
        return PrimitiveType(p);
    }

    Value primitive(PrimitiveType t) {
        Value v;
        v.kind = Value::Kind::Primitive;
        v.type = t;
        switch (t) {
            case PrimitiveType::Boolean: v.integer = u8() != 0; break;
            case PrimitiveType::Byte: v.integer = u8(); break;
            case PrimitiveType::SByte: v.integer = raw<int8_t>(); break;
            case PrimitiveType::Int16: v.integer = raw<int16_t>(); break;
            case PrimitiveType::UInt16: v.integer = raw<uint16_t>(); break;
            case PrimitiveType::Int32: v.integer = raw<int32_t>(); break;
            case PrimitiveType::UInt32: v.integer = raw<uint32_t>(); break;
            case PrimitiveType::Int64:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime: v.integer = raw<int64_t>(); break;
            case PrimitiveType::UInt64: v.integer = int64_t(raw<uint64_t>()); break;
            case PrimitiveType::Single: v.real = raw<float>(); break;
            case PrimitiveType::Double: v.real = raw<double>(); break;
            case PrimitiveType::Char: v.integer = utf8Char(); break;
            case PrimitiveType::Decimal: v.text = lps(); break;  // kept as written
            case PrimitiveType::Null: v.kind = Value::Kind::Null; break;
            case PrimitiveType::String: fail("a string where a primitive value belongs");
            default: fail("unknown primitive type");
        }
        return v;
    }

    int64_t utf8Char() {
        uint8_t b = u8();
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0) fail("bad character encoding");
        int64_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) {
            uint8_t c = u8();
            if ((c & 0xC0) != 0x80) fail("bad character encoding");
            cp = (cp << 6) | (c & 0x3F);
        }
        return cp;
    }

    int32_t newObjectId(int32_t id) {
        if (id == 0) fail("object id 0");
        if (doc_.objects.count(id)) fail("object id " + std::to_string(id) + " defined twice");
        if (doc_.objects.size() >= lim_.maxObjects) fail("too many objects");
        return id;
    }

    // One record that stands for a value: it defines an object (answering a
    // reference to it), refers to one, or is null or an inline primitive.
    Value record(uint8_t rt, int depth, bool inArray, int32_t* nulls = nullptr) {
        if (depth > lim_.maxDepth) fail("objects nested too deeply");
        spendRecord();
        // Libraries precede the record that uses them; read them in a loop,
        // so a chain of them costs no stack.
        while (RecordType(rt) == RecordType::BinaryLibrary) {
            int32_t id = i32();
            std::string name = lps();
            libraries_[id] = std::move(name);
            rt = u8();
            spendRecord();
        }
        switch (RecordType(rt)) {
            case RecordType::ClassWithId: {
                int32_t id = newObjectId(i32());
                int32_t meta = i32();
                auto it = layouts_.find(meta);
                if (it == layouts_.end()) fail("class layout " + std::to_string(meta) + " is unknown");
                return classValues(id, it->second, depth);
            }
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembersAndTypes: {
                bool system = RecordType(rt) == RecordType::SystemClassWithMembersAndTypes;
                auto layout = std::make_shared<ClassLayout>();
                int32_t id = newObjectId(i32());
                layout->name = lps();
                int32_t n = count("member count", lim_.maxMembers);
                need(size_t(n));
                layout->memberNames.reserve(size_t(n));
                for (int32_t i = 0; i < n; ++i) layout->memberNames.push_back(lps());
                for (int32_t i = 0; i < n; ++i) {
                    uint8_t b = u8();
                    if (b > uint8_t(BinaryType::PrimitiveArray)) fail("unknown member type " + std::to_string(b));
                    layout->memberTypes.push_back(BinaryType(b));
                }
                for (int32_t i = 0; i < n; ++i)
                    layout->memberPrimitives.push_back(additionalInfo(layout->memberTypes[size_t(i)]));
                if (!system) {
                    int32_t lib = i32();
                    auto l = libraries_.find(lib);
                    if (l == libraries_.end()) fail("library " + std::to_string(lib) + " is not declared");
                    layout->library = l->second;
                    spendString(layout->library.size());
                }
                layouts_[id] = layout;
                return classValues(id, layout, depth);
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
                fail("class record without member types is not supported");
            case RecordType::BinaryObjectString: {
                int32_t id = newObjectId(i32());
                Object o;
                o.kind = Object::Kind::String;
                o.text = lps();
                doc_.objects.emplace(id, std::move(o));
                return Value::reference(id);
            }
            case RecordType::MemberReference: {
                int32_t id = i32();
                if (id == 0) fail("reference to object id 0");
                return Value::reference(id);
            }
            case RecordType::ObjectNull:
                return Value::null();
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                if (!inArray || !nulls) fail("a run of nulls outside an array");
                int32_t n = RecordType(rt) == RecordType::ObjectNullMultiple256 ? int32_t(u8())
                                                                                : count("null run", lim_.maxArray);
                if (n < 1) fail("empty run of nulls");
                *nulls = n;
                return Value::null();
            }
            case RecordType::MemberPrimitiveTyped: {
                PrimitiveType t = primitiveType();
                if (t == PrimitiveType::String || t == PrimitiveType::Null) fail("bad typed primitive");
                return primitive(t);
            }
            case RecordType::ArraySinglePrimitive: {
                int32_t id = newObjectId(i32());
                int32_t n = count("array length", lim_.maxArray);
                PrimitiveType t = primitiveType();
                return primitiveArray(id, n, t);
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                int32_t id = newObjectId(i32());
                int32_t n = count("array length", lim_.maxArray);
                BinaryType bt = RecordType(rt) == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
                return objectArray(id, n, bt, depth);
            }
            case RecordType::BinaryArray: {
                int32_t id = newObjectId(i32());
                uint8_t shape = u8();
                int32_t rank = i32();
                if (rank != 1) fail("arrays of rank " + std::to_string(rank) + " are not supported");
                int32_t n = count("array length", lim_.maxArray);
                if (shape == 3 || shape == 4 || shape == 5) {
                    if (i32() != 0) fail("arrays with a lower bound are not supported");
                } else if (shape > 2) {
                    fail("unknown array shape " + std::to_string(shape));
                }
                uint8_t b = u8();
                if (b > uint8_t(BinaryType::PrimitiveArray)) fail("unknown element type " + std::to_string(b));
                PrimitiveType p = additionalInfo(BinaryType(b));
                if (BinaryType(b) == BinaryType::Primitive) return primitiveArray(id, n, p);
                return objectArray(id, n, BinaryType(b), depth);
            }
            case RecordType::SerializedStreamHeader:
                fail("a second stream header");
            case RecordType::MessageEnd:
                fail("the stream ends inside an object");
            default:
                fail("unknown record type " + std::to_string(rt));
        }
    }

    PrimitiveType additionalInfo(BinaryType t) {
        switch (t) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                PrimitiveType p = primitiveType();
                if (p == PrimitiveType::String || p == PrimitiveType::Null) fail("bad primitive member type");
                return p;
            }
            case BinaryType::SystemClass: lps(); break;
            case BinaryType::Class: lps(); i32(); break;
            default: break;
        }
        return PrimitiveType::None;
    }

    Value classValues(int32_t id, std::shared_ptr<const ClassLayout> layout, int depth) {
        const size_t n = layout->memberTypes.size();
        spendValues(n);
        Object o;
        o.kind = Object::Kind::Class;
        o.layout = layout;
        o.values.reserve(n);
        // Claim the id first so nested records cannot reuse it.
        doc_.objects.emplace(id, Object{});
        for (size_t i = 0; i < n; ++i) {
            if (layout->memberTypes[i] == BinaryType::Primitive) o.values.push_back(primitive(layout->memberPrimitives[i]));
            else o.values.push_back(record(u8(), depth + 1, false));
        }
        doc_.objects[id] = std::move(o);
        return Value::reference(id);
    }

    static size_t fixedSize(PrimitiveType t) {
        switch (t) {
            case PrimitiveType::Boolean: case PrimitiveType::Byte: case PrimitiveType::SByte: return 1;
            case PrimitiveType::Int16: case PrimitiveType::UInt16: return 2;
            case PrimitiveType::Int32: case PrimitiveType::UInt32: case PrimitiveType::Single: return 4;
            case PrimitiveType::Int64: case PrimitiveType::UInt64: case PrimitiveType::Double:
            case PrimitiveType::TimeSpan: case PrimitiveType::DateTime: return 8;
            default: return 1;  // variable-length kinds take at least one byte each
        }
    }

    Value primitiveArray(int32_t id, int32_t n, PrimitiveType t) {
        if (t == PrimitiveType::String || t == PrimitiveType::Null) fail("bad primitive array type");
        need(size_t(n) * fixedSize(t));
        spendValues(size_t(n));
        Object o;
        o.kind = Object::Kind::PrimitiveArray;
        o.elementType = t;
        o.values.reserve(size_t(n));
        for (int32_t i = 0; i < n; ++i) o.values.push_back(primitive(t));
        doc_.objects.emplace(id, std::move(o));
        return Value::reference(id);
    }

    Value objectArray(int32_t id, int32_t n, BinaryType elements, int depth) {
        // Every element, null or not, is paid for up front; a run of nulls
        // cannot make an array larger than its declared length.
        spendValues(size_t(n));
        doc_.objects.emplace(id, Object{});
        Object o;
        o.values.reserve(size_t(n));
        o.kind = Object::Kind::ObjectArray;
        o.elementBinaryType = elements;
        for (int32_t i = 0; i < n;) {
            int32_t nulls = 0;
            Value v = record(u8(), depth + 1, true, &nulls);
            if (nulls > 0) {
                if (nulls > n - i) fail("a run of nulls overruns its array");
                o.values.insert(o.values.end(), size_t(nulls), Value::null());
                i += nulls;
            } else {
                o.values.push_back(std::move(v));
                ++i;
            }
        }
        doc_.objects[id] = std::move(o);
        return Value::reference(id);
    }

    std::string_view in_;
    const ReaderLimits& lim_;
    size_t pos_ = 0;
    Document doc_;
    std::map<int32_t, std::string> libraries_;
    std::map<int32_t, std::shared_ptr<const ClassLayout>> layouts_;
    size_t records_ = 0;
    size_t values_ = 0;
    size_t stringBytes_ = 0;
};

}  // namespace

std::optional<Document> NrbfReader::parse(std::string_view bytes, std::string* error, const ReaderLimits& limits) {
    try {
        return Parser(bytes, limits).run();
    } catch (const Malformed& e) {
        if (error) *error = e.what();
    } catch (const std::bad_alloc&) {
        if (error) *error = "out of memory";
    } catch (const std::length_error&) {
        if (error) *error = "out of memory";
    }
    return std::nullopt;
}

}  // namespace nrbf
