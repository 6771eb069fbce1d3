#include "game/core/nrbf/NrbfWriter.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "game/core/nrbf/NrbfDocument.h"

namespace nrbf {
namespace {

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;

class Bytes {
public:
    template <class T> void raw(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out.append(b, sizeof(T));
    }
    void record(RecordType t) { raw(uint8_t(t)); }
    void lps(const std::string& s) {
        uint32_t n = uint32_t(s.size());
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            raw(b);
        } while (n);
        out += s;
    }
    std::string out;
};

// Strings are written once; a repeat is a reference to the first.
class StringTable {
public:
    explicit StringTable(int32_t& nextId) : nextId_(nextId) {}
    void write(Bytes& b, const std::optional<std::string>& s) {
        if (!s) {
            b.record(RecordType::ObjectNull);
            return;
        }
        write(b, *s);
    }
    // `s` stays alive until the stream is finished.
    void write(Bytes& b, const std::string& s) {
        auto it = ids_.find(s);
        if (it != ids_.end()) {
            b.record(RecordType::MemberReference);
            b.raw(it->second);
            return;
        }
        int32_t id = nextId_++;
        ids_.emplace(std::string_view(s), id);
        b.record(RecordType::BinaryObjectString);
        b.raw(id);
        b.lps(s);
    }

private:
    int32_t& nextId_;
    std::unordered_map<std::string_view, int32_t> ids_;
};

}  // namespace

NrbfWriter::NrbfWriter(std::string className, std::string library)
    : className_(std::move(className)), library_(std::move(library)) {}

void NrbfWriter::addInt32(const std::string& name, int32_t v) { members_.push_back({name, v}); }
void NrbfWriter::addSingle(const std::string& name, float v) { members_.push_back({name, v}); }
void NrbfWriter::addBoolean(const std::string& name, bool v) { members_.push_back({name, v}); }
void NrbfWriter::addString(const std::string& name, const std::optional<std::string>& v) {
    members_.push_back({name, v});
}
void NrbfWriter::addInt32Array(const std::string& name, const std::optional<std::vector<int32_t>>& v) {
    members_.push_back({name, v});
}
void NrbfWriter::addStringArray(const std::string& name, const std::optional<std::vector<std::string>>& v) {
    members_.push_back({name, v});
}

std::string NrbfWriter::finish() const {
    Bytes b;
    size_t estimate = 64 + className_.size() + library_.size();
    for (const Member& m : members_) {
        estimate += m.name.size() + 16;
        std::visit([&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::optional<std::string>>) estimate += v ? v->size() : 0;
            else if constexpr (std::is_same_v<V, std::optional<std::vector<int32_t>>>) estimate += v ? 4 * v->size() : 0;
            else if constexpr (std::is_same_v<V, std::optional<std::vector<std::string>>>)
                if (v) for (const std::string& s : *v) estimate += s.size() + 8;
        }, m.value);
    }
    b.out.reserve(estimate);
    b.record(RecordType::SerializedStreamHeader);
    b.raw(kRootId);
    b.raw(int32_t(-1));
    b.raw(int32_t(1));
    b.raw(int32_t(0));

    b.record(RecordType::BinaryLibrary);
    b.raw(kLibraryId);
    b.lps(library_);

    b.record(RecordType::ClassWithMembersAndTypes);
    b.raw(kRootId);
    b.lps(className_);
    b.raw(int32_t(members_.size()));
    for (const Member& m : members_) b.lps(m.name);
    for (const Member& m : members_) {
        BinaryType t = std::visit([](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::optional<std::string>>) return BinaryType::String;
            else if constexpr (std::is_same_v<V, std::optional<std::vector<int32_t>>>) return BinaryType::PrimitiveArray;
            else if constexpr (std::is_same_v<V, std::optional<std::vector<std::string>>>) return BinaryType::StringArray;
            else return BinaryType::Primitive;
        }, m.value);
        b.raw(uint8_t(t));
    }
    for (const Member& m : members_) {
        std::visit([&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int32_t>) b.raw(uint8_t(PrimitiveType::Int32));
            else if constexpr (std::is_same_v<V, float>) b.raw(uint8_t(PrimitiveType::Single));
            else if constexpr (std::is_same_v<V, bool>) b.raw(uint8_t(PrimitiveType::Boolean));
            else if constexpr (std::is_same_v<V, std::optional<std::vector<int32_t>>>) b.raw(uint8_t(PrimitiveType::Int32));
        }, m.value);
    }
    b.raw(kLibraryId);

    // Member values; arrays are referenced here and written after the class.
    int32_t nextId = kLibraryId + 1;
    StringTable strings(nextId);
    struct Pending {
        int32_t id;
        const MemberValue* value;
    };
    std::vector<Pending> arrays;
    for (const Member& m : members_) {
        std::visit([&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, float>) {
                b.raw(v);
            } else if constexpr (std::is_same_v<V, bool>) {
                b.raw(uint8_t(v ? 1 : 0));
            } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
                strings.write(b, v);
            } else if (!v) {
                b.record(RecordType::ObjectNull);
            } else {
                int32_t id = nextId++;
                arrays.push_back({id, &m.value});
                b.record(RecordType::MemberReference);
                b.raw(id);
            }
        }, m.value);
    }

    for (const Pending& p : arrays) {
        if (auto ints = std::get_if<std::optional<std::vector<int32_t>>>(p.value)) {
            b.record(RecordType::ArraySinglePrimitive);
            b.raw(p.id);
            b.raw(int32_t((*ints)->size()));
            b.raw(uint8_t(PrimitiveType::Int32));
            for (int32_t x : **ints) b.raw(x);
        } else if (auto strs = std::get_if<std::optional<std::vector<std::string>>>(p.value)) {
            b.record(RecordType::ArraySingleString);
            b.raw(p.id);
            b.raw(int32_t((*strs)->size()));
            for (const std::string& s : **strs) strings.write(b, s);
        }
    }
    b.record(RecordType::MessageEnd);
    return std::move(b.out);
}

}  // namespace nrbf
