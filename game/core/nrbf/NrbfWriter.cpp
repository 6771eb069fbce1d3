/*
 * Builds a binary class record in separate buffers and joins them at the end. Each add call puts a
 * member's name, type code, extra type byte where there is one, and value into its own buffer,
 * because the record groups these by kind instead of by member. Array contents are set aside under
 * an id and encoded in finish(), which puts the stream together. Object ids come from one counter,
 * so reset() has to run, directly or through the constructor, before the first add, and finish()
 * comes last, once per reset.
 */
#include "game/core/nrbf/NrbfWriter.h"

#include <cstring>
#include <functional>

#include "game/core/nrbf/NrbfDocument.h"

namespace nrbf {
namespace {

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;

// Copies the bytes as they lie in memory; the stream is little-endian, so this relies on a
// little-endian host.
template <class T> void raw(std::string& out, T v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.append(b, sizeof(T));
}
void record(std::string& out, RecordType t) { out += char(uint8_t(t)); }
// The length goes first, seven bits per byte with the low bits first, and the high bit says that
// more follow. A length of 300 gives AC 02. The loop body runs before its test, so an empty string
// still writes one zero byte.
void lps(std::string& out, std::string_view s) {
    uint32_t n = uint32_t(s.size());
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        out += char(b);
    } while (n);
    out.append(s.data(), s.size());
}

}  // namespace

NrbfWriter::NrbfWriter(std::string_view className, std::string_view library) { reset(className, library); }

void NrbfWriter::reset(std::string_view className, std::string_view library) {
    className_.assign(className);
    library_.assign(library);
    members_ = 0;
    // Ids 1 and 2 belong to the root object and the library, so strings and arrays are numbered
    // from 3.
    nextId_ = kLibraryId + 1;
    names_.clear();
    types_.clear();
    infos_.clear();
    values_.clear();
    arrays_.clear();
    pending_.clear();
    ints_.clear();
    elements_.clear();
    text_.clear();
    known_.clear();
}

void NrbfWriter::member(std::string_view name, uint8_t binaryType) {
    ++members_;
    lps(names_, name);
    types_ += char(binaryType);
}

void NrbfWriter::addInt32(std::string_view name, int32_t v) {
    member(name, uint8_t(BinaryType::Primitive));
    infos_ += char(uint8_t(PrimitiveType::Int32));
    raw(values_, v);
}

void NrbfWriter::addSingle(std::string_view name, float v) {
    member(name, uint8_t(BinaryType::Primitive));
    infos_ += char(uint8_t(PrimitiveType::Single));
    raw(values_, v);
}

void NrbfWriter::addBoolean(std::string_view name, bool v) {
    member(name, uint8_t(BinaryType::Primitive));
    infos_ += char(uint8_t(PrimitiveType::Boolean));
    values_ += char(v ? 1 : 0);
}

// Strings are written once; a repeat is a reference to the first. `s` lies
// in text_, where a string written stays for the repeats to be compared with.
void NrbfWriter::string(std::string& to, std::string_view s) {
    const uint64_t hash = std::hash<std::string_view>{}(s);
    // The hash only sorts out candidates quickly; length and bytes decide, so two strings with
    // colliding hashes stay separate.
    for (const Known& k : known_)
        if (k.hash == hash && k.length == s.size() && std::memcmp(text_.data() + k.offset, s.data(), s.size()) == 0) {
            record(to, RecordType::MemberReference);
            raw(to, k.id);
            return;
        }
    const int32_t id = nextId_++;
    // The offset is a pointer difference, which is valid only because s is a view into text_.
    // Offsets also survive text_ growing, where stored pointers would not.
    known_.push_back({hash, uint32_t(s.data() - text_.data()), uint32_t(s.size()), id});
    record(to, RecordType::BinaryObjectString);
    raw(to, id);
    lps(to, s);
}

void NrbfWriter::addString(std::string_view name, const std::optional<std::string>& v) {
    member(name, uint8_t(BinaryType::String));
    if (!v) {
        record(values_, RecordType::ObjectNull);
        return;
    }
    const size_t at = text_.size();
    // The copy comes before the view is made, since appending may move the buffer.
    text_ += *v;
    const size_t knownBefore = known_.size();
    string(values_, std::string_view(text_).substr(at));
    if (known_.size() == knownBefore) text_.resize(at);  // a repeat keeps no copy
}

void NrbfWriter::addInt32Array(std::string_view name, const std::optional<std::vector<int32_t>>& v) {
    member(name, uint8_t(BinaryType::PrimitiveArray));
    infos_ += char(uint8_t(PrimitiveType::Int32));
    if (!v) {
        record(values_, RecordType::ObjectNull);
        return;
    }
    // The id is taken now so the member can refer to an array written later. An empty array gets
    // an id and a record with count 0, unlike null.
    const int32_t id = nextId_++;
    pending_.push_back({id, false, uint32_t(ints_.size()), uint32_t(v->size())});
    ints_.insert(ints_.end(), v->begin(), v->end());
    record(values_, RecordType::MemberReference);
    raw(values_, id);
}

void NrbfWriter::addStringArray(std::string_view name, const std::optional<std::vector<std::string>>& v) {
    member(name, uint8_t(BinaryType::StringArray));
    if (!v) {
        record(values_, RecordType::ObjectNull);
        return;
    }
    const int32_t id = nextId_++;
    pending_.push_back({id, true, uint32_t(elements_.size()), uint32_t(v->size())});
    for (const std::string& s : *v) {
        // Elements are copied without looking for repeats; string() does that in finish().
        elements_.emplace_back(uint32_t(text_.size()), uint32_t(s.size()));
        text_ += s;
    }
    record(values_, RecordType::MemberReference);
    raw(values_, id);
}

void NrbfWriter::finish(std::string& out) {
    // Arrays follow the class record; their strings get ids after every member's.
    arrays_.clear();
    for (const Array& a : pending_) {
        if (!a.strings) {
            record(arrays_, RecordType::ArraySinglePrimitive);
            raw(arrays_, a.id);
            raw(arrays_, int32_t(a.count));
            arrays_ += char(uint8_t(PrimitiveType::Int32));
            for (uint32_t i = 0; i < a.count; ++i) raw(arrays_, ints_[a.first + i]);
        } else {
            record(arrays_, RecordType::ArraySingleString);
            raw(arrays_, a.id);
            raw(arrays_, int32_t(a.count));
            for (uint32_t i = 0; i < a.count; ++i) {
                const auto [offset, length] = elements_[a.first + i];
                string(arrays_, std::string_view(text_).substr(offset, length));
            }
        }
    }
    // The pending arrays are used up here, while the member values stay until reset().
    pending_.clear();

    out.clear();
    // Fixed fields take 36 bytes; the other 4 hold the two length prefixes at two bytes each,
    // enough for names of up to 16383 bytes.
    out.reserve(40 + library_.size() + className_.size() + names_.size() + types_.size() + infos_.size() +
                values_.size() + arrays_.size());
    record(out, RecordType::SerializedStreamHeader);
    raw(out, kRootId);
    raw(out, int32_t(-1));
    raw(out, int32_t(1));
    raw(out, int32_t(0));

    record(out, RecordType::BinaryLibrary);
    raw(out, kLibraryId);
    lps(out, library_);

    record(out, RecordType::ClassWithMembersAndTypes);
    raw(out, kRootId);
    lps(out, className_);
    raw(out, members_);
    out += names_;
    out += types_;
    out += infos_;
    raw(out, kLibraryId);

    // Member values; arrays are referenced there and written after the class.
    out += values_;
    out += arrays_;
    record(out, RecordType::MessageEnd);
}

std::string NrbfWriter::finish() {
    std::string out;
    finish(out);
    return out;
}

}  // namespace nrbf
