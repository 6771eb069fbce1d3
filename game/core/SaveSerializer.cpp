#include "game/core/SaveSerializer.h"

#include "game/core/nrbf/NrbfReader.h"
#include "game/core/nrbf/NrbfWriter.h"

const char* const SaveSerializer::kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::Value;

struct Rejected {
    std::string why;
};

// What the strings of one record may add up to. A real record holds a few
// kilobytes; elements of a string array may all refer to one long string,
// and each is a copy here.
constexpr size_t kMaxRecordText = 4u << 20;

class MemberReader {
public:
    MemberReader(const nrbf::Document& doc, const nrbf::Object& cls, int index, size_t& textBudget)
        : doc_(doc), name_(cls.layout->memberNames[size_t(index)]), type_(cls.layout->memberTypes[size_t(index)]),
          prim_(cls.layout->memberPrimitives[size_t(index)]), value_(cls.values[size_t(index)]),
          textBudget_(textBudget) {}

    void read(int32_t& out) const { out = int32_t(primitive(PrimitiveType::Int32).integer); }
    void read(float& out) const { out = float(primitive(PrimitiveType::Single).real); }
    void read(bool& out) const { out = primitive(PrimitiveType::Boolean).integer != 0; }

    void read(std::optional<std::string>& out) const {
        expectType(BinaryType::String, "a string");
        if (auto s = string(value_)) out.emplace(*s);
        else out.reset();
    }
    void read(std::optional<std::vector<int32_t>>& out) const {
        expectType(BinaryType::PrimitiveArray, "an array of Int32");
        if (prim_ != PrimitiveType::Int32) reject("is an array of another type, expected Int32");
        const nrbf::Object* a = target(value_);
        if (!a) {
            out.reset();
            return;
        }
        if (a->kind != nrbf::Object::Kind::PrimitiveArray || a->elementType != PrimitiveType::Int32)
            reject("refers to something that is not an array of Int32");
        out.emplace();
        out->reserve(a->values.size());
        for (const Value& v : a->values) out->push_back(int32_t(v.integer));
    }
    void read(std::optional<std::vector<std::string>>& out) const {
        expectType(BinaryType::StringArray, "an array of strings");
        const nrbf::Object* a = target(value_);
        if (!a) {
            out.reset();
            return;
        }
        if (a->kind != nrbf::Object::Kind::ObjectArray) reject("refers to something that is not an array of strings");
        out.emplace();
        out->reserve(a->values.size());
        // A null slot reads as an empty one: every reader treats "" as "nothing here".
        for (const Value& v : a->values) {
            auto s = string(v);
            out->emplace_back(s ? *s : std::string_view());
        }
    }

private:
    [[noreturn]] void reject(const std::string& what) const {
        throw Rejected{"member '" + std::string(name_) + "' " + what};
    }

    void expectType(BinaryType t, const char* what) const {
        if (type_ != t) reject(std::string("has the wrong type, expected ") + what);
    }
    const Value& primitive(PrimitiveType t) const {
        if (type_ != BinaryType::Primitive || prim_ != t || value_.kind != Value::Kind::Primitive)
            reject("has the wrong type");
        return value_;
    }
    // The object a reference points at, or nullptr for null.
    const nrbf::Object* target(const Value& v) const {
        if (v.kind == Value::Kind::Null) return nullptr;
        if (v.kind != Value::Kind::Reference) reject("holds an inline value where an object belongs");
        const nrbf::Object* o = doc_.find(v.ref);
        if (!o) reject("refers to object " + std::to_string(v.ref) + ", which the file does not contain");
        return o;
    }
    // The string a value refers to (nullptr for null), paid for from the
    // record's text budget since the caller copies it.
    std::optional<std::string_view> string(const Value& v) const {
        const nrbf::Object* o = target(v);
        if (!o) return std::nullopt;
        if (o->kind != nrbf::Object::Kind::String) reject("refers to something that is not a string");
        if (o->text.size() > textBudget_) throw Rejected{"the strings add up to more than a save record holds"};
        textBudget_ -= o->text.size();
        return o->text;
    }

    const nrbf::Document& doc_;
    std::string_view name_;
    BinaryType type_;
    PrimitiveType prim_;
    const Value& value_;
    size_t& textBudget_;
};

}  // namespace

std::string SaveSerializer::toBytes(const Save& save) {
    std::string out;
    toBytes(save, out);
    return out;
}

void SaveSerializer::toBytes(const Save& save, std::string& out) {
    // One writer per thread, its buffers kept from record to record.
    thread_local nrbf::NrbfWriter w;
    w.reset("Save", kLibrary);
    for (const Save::Field& f : Save::fields()) {
        std::visit([&](auto ptr) {
            using T = std::decay_t<decltype(save.*ptr)>;
            if constexpr (std::is_same_v<T, int32_t>) w.addInt32(f.name, save.*ptr);
            else if constexpr (std::is_same_v<T, float>) w.addSingle(f.name, save.*ptr);
            else if constexpr (std::is_same_v<T, bool>) w.addBoolean(f.name, save.*ptr);
            else if constexpr (std::is_same_v<T, std::optional<std::string>>) w.addString(f.name, save.*ptr);
            else if constexpr (std::is_same_v<T, std::optional<std::vector<int32_t>>>) w.addInt32Array(f.name, save.*ptr);
            else w.addStringArray(f.name, save.*ptr);
        }, f.ptr);
    }
    w.finish(out);
}

std::optional<Save> SaveSerializer::fromBytes(std::string_view bytes, std::string* error) {
    // Whatever goes wrong while reading, even running out of memory, is a
    // rejection: the caller keeps the file aside and starts from defaults.
    // One document per thread, its room kept from record to record; a
    // hostile file's worth of values is not kept for good.
    thread_local nrbf::Document scratch;
    struct Trim {
        ~Trim() {
            if (scratch.valueStore.capacity() > 4096 || scratch.nameStore.capacity() > 4096) scratch = nrbf::Document();
        }
    } trim;
    try {
        std::string why;
        if (!nrbf::NrbfReader::parseInto(bytes, scratch, &why)) {
            if (error) *error = why;
            return std::nullopt;
        }
        const nrbf::Document* doc = &scratch;
        const nrbf::Object* root = doc->root();
        if (root->kind != nrbf::Object::Kind::Class || root->className() != "Save") {
            if (error)
                *error = root->kind == nrbf::Object::Kind::Class
                             ? "a record of class '" + std::string(root->className().substr(0, 80)) + "', not Save"
                             : std::string("the root object is not a class record");
            return std::nullopt;
        }
        // Members the file lacks keep the zero value .NET gives them.
        Save save = Save::blank();
        size_t textBudget = kMaxRecordText;
        size_t position = 0;
        for (const Save::Field& f : Save::fields()) {
            // A record of ours or .NET's has the members in field order.
            int i = root->member(f.name, position++);
            if (i < 0) continue;
            MemberReader m(*doc, *root, i, textBudget);
            std::visit([&](auto ptr) { m.read(save.*ptr); }, f.ptr);
        }
        return save;
    } catch (const Rejected& r) {
        if (error) *error = r.why;
    } catch (const std::exception& e) {
        if (error) *error = std::string("cannot be read (") + e.what() + ")";
    }
    return std::nullopt;
}
