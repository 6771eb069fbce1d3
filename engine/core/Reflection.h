#pragma once
// Component types registered by name with their fields and methods, so that
// content files can create and fill them, clones can copy them, and messages
// (animation events, platform callbacks) can call methods by name.
//
//   ENG_COMPONENT(Rotator) {
//       t.field("speed", &Rotator::speed);
//       t.method("spin", &Rotator::spin);
//   }
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ContentValue.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

using MessageArg = std::variant<std::monostate, int, float, std::string, bool>;

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Source object -> copy, for remapping references inside a cloned tree.
struct CloneMap {
    std::unordered_map<const Object*, Object*> map;
    template <class T> T* remap(T* p) const {
        if (!p) return nullptr;
        auto it = map.find(p);
        return it == map.end() ? p : dynamic_cast<T*>(it->second);
    }
};

// Where a content file is being read, for error messages and references.
class LoadContext {
public:
    std::string file;
    std::string objectPath;
    std::string component;
    std::string field;
    GameObject* prefabRoot = nullptr;        // set while reading a prefab
    std::vector<GameObject*> sceneRoots;     // set while reading a scene
    std::vector<std::function<void()>> deferred;

    // Lists being read, innermost last, each with the count of times it has
    // been read. A file may set one list twice (a prefab's "set" names the
    // root as "" and as "."); the second read replaces the elements, so a
    // reference waiting inside the first is dropped, not written to freed memory.
    struct ListRead {
        const void* list;
        unsigned read;
    };
    std::vector<ListRead> openLists;
    std::unordered_map<const void*, unsigned> listReads;
    bool stillCurrent(const std::vector<ListRead>& lists) const {
        for (const ListRead& l : lists) {
            auto it = listReads.find(l.list);
            if (it == listReads.end() || it->second != l.read) return false;
        }
        return true;
    }

    [[noreturn]] void fail(const std::string& what) const;
    std::string where() const;
    // A path in this file ("Root/Child", "." for a prefab's root) or a
    // resource ("res:prefab/Fade"); fails when it names nothing.
    // `where` names the field that holds the reference, for the message.
    GameObject* resolveObject(const std::string& path, const std::string& where) const;
};

template <class> inline constexpr bool kUnsupportedField = false;
// Specialise for further field types: read from content, copy into a clone.
template <class T, class Enable = void> struct FieldCodec {
    static_assert(kUnsupportedField<T>, "no FieldCodec for this field type");
};

// ---- codecs -----------------------------------------------------------------

template <> struct FieldCodec<bool> {
    static void read(const ContentValue& j, bool& out, LoadContext& ctx) {
        if (!j.isBool()) ctx.fail("expected true or false");
        out = j.asBool();
    }
    static void copy(const bool& s, bool& d, const CloneMap&) { d = s; }
};

// A whole number in min..max (anything else is a content error), as the
// bits of the value: converting them to the field's type gives the value.
uint64_t readWholeNumber(const ContentValue& j, int64_t min, uint64_t max, LoadContext& ctx);

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void read(const ContentValue& j, T& out, LoadContext& ctx) {
        using L = std::numeric_limits<T>;
        out = T(readWholeNumber(j, int64_t(L::min()), uint64_t(L::max()), ctx));
    }
    static void copy(const T& s, T& d, const CloneMap&) { d = s; }
};

float readFloat(const ContentValue& j, LoadContext& ctx);
double readDouble(const ContentValue& j, LoadContext& ctx);

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void read(const ContentValue& j, T& out, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, float>) out = readFloat(j, ctx);
        else out = T(readDouble(j, ctx));
    }
    static void copy(const T& s, T& d, const CloneMap&) { d = s; }
};

// The index of the value's name in `names` (or the number written).
int readEnum(const ContentValue& j, const std::vector<std::string>& names, LoadContext& ctx);

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void read(const ContentValue& j, T& out, LoadContext& ctx) { out = T(readEnum(j, enumNames<T>(), ctx)); }
    static void copy(const T& s, T& d, const CloneMap&) { d = s; }
};

template <> struct FieldCodec<std::string> {
    static void read(const ContentValue& j, std::string& out, LoadContext& ctx) {
        if (!j.isString()) ctx.fail("expected a string");
        out = j.asString();
    }
    static void copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

void readFloats(const ContentValue& j, float* out, size_t n, LoadContext& ctx);

template <> struct FieldCodec<Vec2> {
    static void read(const ContentValue& j, Vec2& v, LoadContext& ctx) { readFloats(j, &v.x, 2, ctx); }
    static void copy(const Vec2& s, Vec2& d, const CloneMap&) { d = s; }
};
template <> struct FieldCodec<Vec3> {
    static void read(const ContentValue& j, Vec3& v, LoadContext& ctx) { readFloats(j, &v.x, 3, ctx); }
    static void copy(const Vec3& s, Vec3& d, const CloneMap&) { d = s; }
};
template <> struct FieldCodec<Vec4> {
    static void read(const ContentValue& j, Vec4& v, LoadContext& ctx) { readFloats(j, &v.x, 4, ctx); }
    static void copy(const Vec4& s, Vec4& d, const CloneMap&) { d = s; }
};
// Euler degrees [x, y, z].
template <> struct FieldCodec<Quat> {
    static void read(const ContentValue& j, Quat& q, LoadContext& ctx);
    static void copy(const Quat& s, Quat& d, const CloneMap&) { d = s; }
};
// [r, g, b], [r, g, b, a] in 0..1, or "#RRGGBB[AA]".
template <> struct FieldCodec<Color> {
    static void read(const ContentValue& j, Color& c, LoadContext& ctx);
    static void copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static void read(const ContentValue& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.isArray()) ctx.fail("expected an array");
        out.clear();
        out.resize(j.size());
        ctx.openLists.push_back({&out, ++ctx.listReads[&out]});
        std::string base = ctx.field;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.field = base + "[" + std::to_string(i) + "]";
            FieldCodec<T>::read(j.at(i), out[i], ctx);
        }
        ctx.field = base;
        ctx.openLists.pop_back();
    }
    static void copy(const std::vector<T>& s, std::vector<T>& d, const CloneMap& m) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::copy(s[i], d[i], m);
    }
};

template <class T> struct FieldCodec<Ref<T>> {
    static void read(const ContentValue& j, Ref<T>& out, LoadContext& ctx) {
        if (j.isNull()) {
            out.reset();
            return;
        }
        if (!j.isString()) ctx.fail("expected an object path");
        std::string path = j.asString();
        if (path.empty()) {
            out.reset();
            return;
        }
        LoadContext* c = &ctx;
        std::string where = ctx.where();
        Ref<T>* target = &out;
        // Resolved once every object of the file exists, unless a list it
        // sits in has been read again since.
        ctx.deferred.push_back([c, where, path, target, lists = ctx.openLists] {
            if (!c->stillCurrent(lists)) return;
            GameObject* go = c->resolveObject(path, where);
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = go;
            } else {
                T* comp = go->getComponent<T>();
                if (!comp) throw ContentError(where + ": '" + path + "' has no component of the field's type");
                *target = comp;
            }
        });
    }
    static void copy(const Ref<T>& s, Ref<T>& d, const CloneMap& m) { d = m.remap(s.get()); }
};

// Assets loaded by resource path; the type needs a loader in Resources.
template <class T> struct FieldCodec<std::shared_ptr<T>> {
    static void read(const ContentValue& j, std::shared_ptr<T>& out, LoadContext& ctx);
    static void copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& d, const CloneMap&) { d = s; }
};

// ---- registry -----------------------------------------------------------------

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const ContentValue&, LoadContext&)> read;
    std::function<void(const Component&, Component&, const CloneMap&)> copy;
};

struct MethodInfo {
    std::function<void(Component&, const MessageArg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::optional<std::type_index> base;
    std::vector<FieldInfo> ownFields;
    std::unordered_map<std::string, MethodInfo> ownMethods;
    // With the bases' entries, filled on first use.
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, MethodInfo> methods;

    const FieldInfo* field(const std::string& n) const;
    const MethodInfo* method(const std::string& n) const;
};

int toInt(const MessageArg& a);
float toFloat(const MessageArg& a);
std::string toString(const MessageArg& a);
bool toBool(const MessageArg& a);

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class U> TypeBuilder& field(const char* name, M U::*member) {
        static_assert(std::is_base_of_v<U, T>, "field of another type");
        info_.ownFields.push_back(FieldInfo{
            name,
            [member](Component& c, const ContentValue& j, LoadContext& ctx) {
                FieldCodec<M>::read(j, static_cast<T&>(c).*member, ctx);
            },
            [member](const Component& s, Component& d, const CloneMap& m) {
                FieldCodec<M>::copy(static_cast<const T&>(s).*member, static_cast<T&>(d).*member, m);
            }});
        return *this;
    }
    template <class B> TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>, "not a base");
        info_.base = std::type_index(typeid(B));
        return *this;
    }
    template <class U> TypeBuilder& method(const char* name, void (U::*m)()) {
        info_.ownMethods[name] = {[m](Component& c, const MessageArg&) { (static_cast<T&>(c).*m)(); }};
        return *this;
    }
    template <class U, class A> TypeBuilder& method(const char* name, void (U::*m)(A)) {
        using Arg = std::remove_cvref_t<A>;
        info_.ownMethods[name] = {[m](Component& c, const MessageArg& a) {
            if constexpr (std::is_same_v<Arg, int>) (static_cast<T&>(c).*m)(toInt(a));
            else if constexpr (std::is_same_v<Arg, float>) (static_cast<T&>(c).*m)(toFloat(a));
            else if constexpr (std::is_same_v<Arg, bool>) (static_cast<T&>(c).*m)(toBool(a));
            else (static_cast<T&>(c).*m)(toString(a));
        }};
        return *this;
    }

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    template <class T> static bool add(const std::string& name, void (*reflect)(TypeBuilder<T>&)) {
        TypeInfo info;
        info.name = name;
        info.type = typeid(T);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        TypeBuilder<T> b(info);
        if (reflect) reflect(b);
        return addInfo(std::move(info));
    }
    static const TypeInfo* find(const std::string& name);
    static const TypeInfo* find(std::type_index type);
    static std::vector<const TypeInfo*> all();

private:
    static bool addInfo(TypeInfo info);
};

// Calls the named method on every component of the object that has it;
// false when none did.
bool sendMessage(GameObject& target, const std::string& method, const MessageArg& arg = {});

}  // namespace eng

#define ENG_COMPONENT_NAMED(Type, Id, Name)                                                         \
    static void eng_reflect_##Id(::eng::TypeBuilder<Type>&);                                        \
    [[maybe_unused]] static const bool eng_registered_##Id = ::eng::TypeRegistry::add<Type>(Name, &eng_reflect_##Id); \
    static void eng_reflect_##Id([[maybe_unused]] ::eng::TypeBuilder<Type>& t)

#define ENG_COMPONENT(Type) ENG_COMPONENT_NAMED(Type, Type, #Type)

#include "engine/core/Resources.h"

namespace eng {
template <class T>
void FieldCodec<std::shared_ptr<T>>::read(const ContentValue& j, std::shared_ptr<T>& out, LoadContext& ctx) {
    if (j.isNull()) {
        out.reset();
        return;
    }
    if (!j.isString()) ctx.fail("expected a resource path");
    std::string path = j.asString();
    if (path.empty()) {
        out.reset();
        return;
    }
    out = Resources::load<T>(path);
    if (!out) ctx.fail("no resource '" + path + "'");
}
}  // namespace eng
