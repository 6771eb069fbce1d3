/*
 * Turns the bytes of an MS-NRBF stream into a Document in a single forward pass. parse calls
 * parseInto, whose Parser empties the document and reads it; record dispatches on the record type
 * and is called again from classValues and objectArray for nested values. Objects and layouts hold
 * offsets during the read, because the lists they refer to may still move, and get their views at
 * the end of run. Sizes found in the stream are checked against ReaderLimits or the bytes left,
 * and a breach throws Malformed, which parseInto turns into false and an error text.
 */
#include "game/core/nrbf/NrbfReader.h"

#include <cstring>
#include <stdexcept>

namespace nrbf {
namespace {

// A type of its own lets parseInto tell bad input from other runtime errors. It is thrown by fail
// and does not leave parseInto.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Good for one run: the position and the spent budgets start at 0 and are never reset. It keeps
// references to the limits and the document, so both must outlive it.
class Parser {
public:
    // Clearing keeps the room the lists already have, which makes repeated parsing into one
    // document cheap. Pointers and spans taken from the earlier contents are no longer valid after
    // this.
    Parser(std::string_view in, const ReaderLimits& limits, Document& doc) : in_(in), lim_(limits), doc_(doc) {
        doc_.rootId = 0;
        doc_.objects.clear();
        doc_.index.clear();
        doc_.valueStore.clear();
        doc_.layouts.clear();
        doc_.nameStore.clear();
        doc_.typeStore.clear();
        doc_.primitiveStore.clear();
        doc_.layoutIds.clear();
        doc_.libraryIds.clear();
        doc_.libraryStore.clear();
    }

    void run() {
        if (in_.size() > lim_.maxInput) fail("stream of " + std::to_string(in_.size()) + " bytes is too large");
        if (u8() != uint8_t(RecordType::SerializedStreamHeader)) fail("no stream header");
        doc_.rootId = i32();
        i32();  // header id
        int32_t major = i32(), minor = i32();
        if (major != 1 || minor != 0)
            fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        // Reads top-level records until MessageEnd and ignores bytes behind it. A stream that
        // stops without MessageEnd fails as truncated at the next u8.
        for (;;) {
            uint8_t rt = u8();
            if (rt == uint8_t(RecordType::MessageEnd)) break;
            Value v = record(rt, 0, false);
            if (v.kind != Value::Kind::Reference) fail("a value record outside any object");
        }
        // The header names the root before any object is defined, so its presence can be checked
        // only now.
        if (doc_.index.find(doc_.rootId) < 0) fail("the root object " + std::to_string(doc_.rootId) + " is missing");
        // The lists have stopped growing: point the views into them.
        for (ClassLayout& l : doc_.layouts) {
            const size_t n = l.memberCount_;
            l.memberNames = {doc_.nameStore.data() + l.firstMember_, n};
            l.memberTypes = {doc_.typeStore.data() + l.firstMember_, n};
            l.memberPrimitives = {doc_.primitiveStore.data() + l.firstMember_, n};
        }
        for (auto& [id, o] : doc_.objects) {
            o.values = {doc_.valueStore.data() + o.firstValue_, o.valueCount_};
            if (o.layoutIndex_ >= 0) o.layout = &doc_.layouts[size_t(o.layoutIndex_)];
        }
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        // pos_ is the next unread byte, so the reported place usually lies just behind the field
        // that was refused.
        throw Malformed(what + " (at byte " + std::to_string(pos_) + ")");
    }
    // Cannot wrap below zero: each advance of pos_ follows a need call for the same number of
    // bytes.
    size_t left() const { return in_.size() - pos_; }
    void need(size_t n) const {
        if (n > left()) fail("truncated: " + std::to_string(n) + " bytes needed, " + std::to_string(left()) + " left");
    }
    template <class T> T raw() {
        need(sizeof(T));
        T v;
        // The bytes can start at any address, so they are copied out instead of read through a
        // cast pointer.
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
        // Written as a subtraction because values_ + n could overflow, while values_ never exceeds
        // the limit. With a limit of 100 and 90 spent, 10 more pass and 11 fail.
        if (n > lim_.maxValues - values_) fail("too many values");
        values_ += n;
    }
    void spendString(size_t n) {
        if (n > lim_.maxStringBytes - stringBytes_) fail("too much text");
        stringBytes_ += n;
    }

    // Zero is accepted, so empty arrays and classes without members are valid. Whether the stream
    // really holds that many items is left to the caller.
    int32_t count(const char* what, size_t limit) {
        int32_t n = i32();
        if (n < 0 || size_t(n) > limit)
            fail(std::string(what) + " of " + std::to_string(n) + " is out of bounds");
        return n;
    }

    // LengthPrefixedString: 7-bit encoded length, then UTF-8 bytes.
    std::string_view lps() {
        // The low 7 bits of each byte come lowest group first, and the high bit says another byte
        // follows. Bytes AC 02 give 44 + (2 << 7) = 300. A sixth length byte is refused.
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
        // The text is a view into the input, not a copy, and its bytes are not checked to be
        // UTF-8.
        std::string_view s(in_.data() + pos_, len);
        pos_ += len;
        return s;
    }

    // 4 is a gap in the numbering. Null (17) and String (18) pass here, and the callers refuse
    // them.
    static bool validPrimitive(uint8_t p) { return p >= 1 && p <= 18 && p != 4; }
    PrimitiveType primitiveType() {
        uint8_t p = u8();
        if (!validPrimitive(p)) fail("unknown primitive type " + std::to_string(p));
        return PrimitiveType(p);
    }

    // Reads one bare value, with no record byte in front; the type has to be known from a layout,
    // an array header or a typed record.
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
            // The bits are kept, so values above the int64_t maximum appear negative: the largest
            // UInt64 is stored as -1, and casting back to uint64_t restores it.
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
        // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start
        // a character. For E2 82 AC, two follow: E2 & 0x0F is 2, then (2 << 6) | 2 is 130, and
        // (130 << 6) | 0x2C is 8364, the euro sign.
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

    // Claims the id for an object defined now (nested records cannot reuse
    // it); answers its place in the list, filled in once it is read.
    size_t newObjectId(int32_t id) {
        if (id == 0) fail("object id 0");
        if (doc_.index.find(id) >= 0) fail("object id " + std::to_string(id) + " defined twice");
        if (doc_.objects.size() >= lim_.maxObjects) fail("too many objects");
        // The index entry and the list element are added together, since the stored position is
        // the size before the append. A position is returned instead of a reference because nested
        // objects can make the list move.
        doc_.index.insert(id, int32_t(doc_.objects.size()));
        doc_.objects.emplace_back(id, Object{});
        return doc_.objects.size() - 1;
    }
    int32_t idAt(size_t at) const { return doc_.objects[at].first; }

    // One record that stands for a value: it defines an object (answering a
    // reference to it), refers to one, or is null or an inline primitive.
    Value record(uint8_t rt, int depth, bool inArray, int32_t* nulls = nullptr) {
        // Each class or array level adds one to depth, starting from 0 in run, so this bounds the
        // recursion and with it the stack.
        if (depth > lim_.maxDepth) fail("objects nested too deeply");
        spendRecord();
        // Libraries precede the record that uses them; read them in a loop,
        // so a chain of them costs no stack.
        while (RecordType(rt) == RecordType::BinaryLibrary) {
            int32_t id = i32();
            std::string_view name = lps();
            int32_t at = doc_.libraryIds.find(id);
            if (at >= 0) {
                // Layouts read earlier hold their own view of the name, so a redeclared library
                // affects just the classes that follow.
                doc_.libraryStore[size_t(at)] = name;  // the later declaration counts
            } else {
                doc_.libraryIds.insert(id, int32_t(doc_.libraryStore.size()));
                doc_.libraryStore.push_back(name);
            }
            // The byte after a library is the type of the next record. It is charged as a record
            // too, so a long chain of libraries still runs into the record limit.
            rt = u8();
            spendRecord();
        }
        switch (RecordType(rt)) {
            case RecordType::ClassWithId: {
                // This record carries no names or types; it points to the id of an earlier object
                // whose layout it shares. Only layouts already read can be found.
                size_t at = newObjectId(i32());
                int32_t meta = i32();
                int32_t layout = doc_.layoutIds.find(meta);
                if (layout < 0) fail("class layout " + std::to_string(meta) + " is unknown");
                return classValues(at, layout, depth);
            }
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembersAndTypes: {
                bool system = RecordType(rt) == RecordType::SystemClassWithMembersAndTypes;
                size_t at = newObjectId(i32());
                ClassLayout layout;
                layout.name = lps();
                int32_t n = count("member count", lim_.maxMembers);
                // Each member name takes at least its one-byte length prefix, so a count larger
                // than the bytes left fails before the lists grow.
                need(size_t(n));
                // Names, types and primitive kinds are each appended n at a time with no nested
                // object in between, so the three lists stay level and one offset serves them all.
                layout.firstMember_ = uint32_t(doc_.nameStore.size());
                for (int32_t i = 0; i < n; ++i) doc_.nameStore.push_back(lps());
                for (int32_t i = 0; i < n; ++i) {
                    uint8_t b = u8();
                    if (b > uint8_t(BinaryType::PrimitiveArray)) fail("unknown member type " + std::to_string(b));
                    doc_.typeStore.push_back(BinaryType(b));
                }
                // The stream lists all type bytes first and the extra details afterwards, so this
                // cannot be merged with the loop above.
                for (int32_t i = 0; i < n; ++i)
                    doc_.primitiveStore.push_back(additionalInfo(doc_.typeStore[layout.firstMember_ + size_t(i)]));
                layout.memberCount_ = uint32_t(n);
                if (!system) {
                    int32_t lib = i32();
                    int32_t l = doc_.libraryIds.find(lib);
                    if (l < 0) fail("library " + std::to_string(lib) + " is not declared");
                    layout.library = doc_.libraryStore[size_t(l)];
                    spendString(layout.library.size());
                }
                int32_t index = int32_t(doc_.layouts.size());
                doc_.layouts.push_back(layout);
                // Registered before the values are read, so that a nested object of the same class
                // can use the layout at once, as when a list node contains the next node.
                doc_.layoutIds.insert(idAt(at), index);
                return classValues(at, index, depth);
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
                // Without member types there is no telling whether a member's bytes are a bare
                // primitive or a record of their own.
                fail("class record without member types is not supported");
            case RecordType::BinaryObjectString: {
                size_t at = newObjectId(i32());
                std::string_view text = lps();
                Object& o = doc_.objects[at].second;
                o.kind = Object::Kind::String;
                o.text = text;
                return Value::reference(idAt(at));
            }
            case RecordType::MemberReference: {
                int32_t id = i32();
                if (id == 0) fail("reference to object id 0");
                // The id is not looked up, because the object may be defined later in the stream.
                // For an id that is never defined, Document::find answers nullptr.
                return Value::reference(id);
            }
            case RecordType::ObjectNull:
                return Value::null();
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                // Just objectArray passes a nulls pointer; a class member has exactly one slot and
                // cannot take a run.
                if (!inArray || !nulls) fail("a run of nulls outside an array");
                int32_t n = RecordType(rt) == RecordType::ObjectNullMultiple256 ? int32_t(u8())
                                                                                : count("null run", lim_.maxArray);
                // objectArray recognises a run by a count above 0, so an empty run would be taken
                // for a single null.
                if (n < 1) fail("empty run of nulls");
                *nulls = n;
                return Value::null();
            }
            case RecordType::MemberPrimitiveTyped: {
                PrimitiveType t = primitiveType();
                if (t == PrimitiveType::String || t == PrimitiveType::Null) fail("bad typed primitive");
                // The value is returned inline and gets no object id, so nothing else in the
                // stream can refer to it.
                return primitive(t);
            }
            case RecordType::ArraySinglePrimitive: {
                size_t id = newObjectId(i32());
                int32_t n = count("array length", lim_.maxArray);
                PrimitiveType t = primitiveType();
                return primitiveArray(id, n, t);
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                size_t id = newObjectId(i32());
                int32_t n = count("array length", lim_.maxArray);
                BinaryType bt = RecordType(rt) == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
                return objectArray(id, n, bt, depth);
            }
            case RecordType::BinaryArray: {
                size_t id = newObjectId(i32());
                uint8_t shape = u8();
                int32_t rank = i32();
                if (rank != 1) fail("arrays of rank " + std::to_string(rank) + " are not supported");
                int32_t n = count("array length", lim_.maxArray);
                // Shapes 3 to 5 carry a lower bound after the length, which has to be read to stay
                // in step with the stream; only 0 is accepted. Shapes 0 to 2 have none.
                if (shape == 3 || shape == 4 || shape == 5) {
                    if (i32() != 0) fail("arrays with a lower bound are not supported");
                } else if (shape > 2) {
                    fail("unknown array shape " + std::to_string(shape));
                }
                uint8_t b = u8();
                if (b > uint8_t(BinaryType::PrimitiveArray)) fail("unknown element type " + std::to_string(b));
                PrimitiveType p = additionalInfo(BinaryType(b));
                // Primitive elements are packed without record bytes. Every other kind, arrays of
                // primitives included, has one record per element or per run of nulls.
                if (BinaryType(b) == BinaryType::Primitive) return primitiveArray(id, n, p);
                return objectArray(id, n, BinaryType(b), depth);
            }
            case RecordType::SerializedStreamHeader:
                fail("a second stream header");
            case RecordType::MessageEnd:
                // run takes the closing MessageEnd itself, so one that arrives here stands where a
                // value was due.
                fail("the stream ends inside an object");
            default:
                fail("unknown record type " + std::to_string(rt));
        }
    }

    // Reads the details that follow a type byte and keeps only the primitive kind. Class names and
    // library ids are read to move past them, and the objects found later are not compared with
    // them. The remaining kinds have no details.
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

    // Room for `n` values, filled by index (nested records add theirs after).
    size_t claimValues(size_t n) {
        // The budget is charged before the resize, so an oversized length fails without claiming
        // memory. New slots start as null.
        spendValues(n);
        size_t first = doc_.valueStore.size();
        doc_.valueStore.resize(first + n);
        return first;
    }

    // The object defined at `at`, now of `kind` and holding the `n` values from `first`.
    Object& holding(size_t at, Object::Kind kind, size_t first, size_t n) {
        Object& o = doc_.objects[at].second;
        o.kind = kind;
        o.firstValue_ = uint32_t(first);
        o.valueCount_ = uint32_t(n);
        return o;
    }

    Value classValues(size_t at, int32_t layoutIndex, int depth) {
        const ClassLayout& layout = doc_.layouts[size_t(layoutIndex)];
        // Count and offset are copied out because nested records may append layouts, after which
        // the reference above is no longer valid.
        const size_t n = layout.memberCount_;
        const size_t firstMember = layout.firstMember_;
        const size_t first = claimValues(n);
        for (size_t i = 0; i < n; ++i) {
            // Primitive members stand bare in the stream, while the others begin with a record
            // byte. The result is stored by index afterwards, since a nested record may move
            // valueStore. If a class with 2 members claims slots 0 and 1, a nested one with 3
            // members takes 2 to 4, and the outer values still stay side by side.
            Value v = doc_.typeStore[firstMember + i] == BinaryType::Primitive
                          ? primitive(doc_.primitiveStore[firstMember + i])
                          : record(u8(), depth + 1, false);
            doc_.valueStore[first + i] = v;
        }
        // The object is looked up by position only now, when nested records can no longer move the
        // list.
        holding(at, Object::Kind::Class, first, n).layoutIndex_ = layoutIndex;
        return Value::reference(idAt(at));
    }

    static size_t fixedSize(PrimitiveType t) {
        switch (t) {
            case PrimitiveType::Boolean: case PrimitiveType::Byte: case PrimitiveType::SByte: return 1;
            case PrimitiveType::Int16: case PrimitiveType::UInt16: return 2;
            case PrimitiveType::Int32: case PrimitiveType::UInt32: case PrimitiveType::Single: return 4;
            case PrimitiveType::Int64: case PrimitiveType::UInt64: case PrimitiveType::Double:
            case PrimitiveType::TimeSpan: case PrimitiveType::DateTime: return 8;
            // Char and Decimal land here. The result is a lower bound for them, enough for the
            // length check in primitiveArray.
            default: return 1;  // variable-length kinds take at least one byte each
        }
    }

    Value primitiveArray(size_t at, int32_t n, PrimitiveType t) {
        if (t == PrimitiveType::String || t == PrimitiveType::Null) fail("bad primitive array type");
        // Compares the whole array with the bytes left before any slots are claimed: 1000 Doubles
        // need 8000 bytes. A short stream cannot demand a large array this way.
        need(size_t(n) * fixedSize(t));
        const size_t first = claimValues(size_t(n));
        for (int32_t i = 0; i < n; ++i) doc_.valueStore[first + size_t(i)] = primitive(t);
        holding(at, Object::Kind::PrimitiveArray, first, size_t(n)).elementType = t;
        return Value::reference(idAt(at));
    }

    Value objectArray(size_t at, int32_t n, BinaryType elements, int depth) {
        // Every element, null or not, is paid for up front; a run of nulls
        // cannot make an array larger than its declared length.
        const size_t first = claimValues(size_t(n));
        // The loop steps by what each record covers. For length 5, an object, a run of 3 nulls and
        // another object move i from 0 to 1, 4 and 5.
        for (int32_t i = 0; i < n;) {
            int32_t nulls = 0;
            Value v = record(u8(), depth + 1, true, &nulls);
            if (nulls > 0) {
                // Checked before i moves, so a run may end exactly at the array's end but not
                // beyond it.
                if (nulls > n - i) fail("a run of nulls overruns its array");
                i += nulls;  // the slots are null already
            } else {
                doc_.valueStore[first + size_t(i)] = v;
                ++i;
            }
        }
        holding(at, Object::Kind::ObjectArray, first, size_t(n)).elementBinaryType = elements;
        return Value::reference(idAt(at));
    }

    std::string_view in_;
    const ReaderLimits& lim_;
    size_t pos_ = 0;
    Document& doc_;
    size_t records_ = 0;
    size_t values_ = 0;
    size_t stringBytes_ = 0;
};

}  // namespace

// On false, `into` may be half filled with its views not yet set, so its contents must not be
// used; the next parse clears them. `error` may be null and is left untouched on success.
bool NrbfReader::parseInto(std::string_view bytes, Document& into, std::string* error, const ReaderLimits& limits) {
    try {
        Parser(bytes, limits, into).run();
        return true;
    } catch (const Malformed& e) {
        if (error) *error = e.what();
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported like bad input, so the caller has one failure path.
        // The length_error case below covers a list asked to grow past its maximum size.
        if (error) *error = "out of memory";
    } catch (const std::length_error&) {
        if (error) *error = "out of memory";
    }
    return false;
}

std::optional<Document> NrbfReader::parse(std::string_view bytes, std::string* error, const ReaderLimits& limits) {
    Document doc;
    if (!parseInto(bytes, doc, error, limits)) return std::nullopt;
    // Document can only be moved. The lists hand over their buffers, so the spans and layout
    // pointers set in run still point to the right places.
    return doc;
}

}  // namespace nrbf
