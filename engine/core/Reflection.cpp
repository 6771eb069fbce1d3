/*
 * Keeps the table of component types, turns content values into field values and delivers messages
 * by method name. A type is added with only its own entries, and the first lookup after an
 * addition merges in those of its bases, so the order of registration does not matter. The readers
 * report bad content through LoadContext::fail, which does not return, so code after a check can
 * rely on it. sendMessage looks up each component by its dynamic type and calls the method through
 * the merged table.
 */
#include "engine/core/Reflection.h"

#include <cmath>
#include <deque>
#include <limits>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {
// The vector owns each TypeInfo through its own pointer, so the addresses in the two maps and
// those given to callers stay valid as it grows.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    bool finalized = false;
};
// Built on first use, because ENG_COMPONENT registers types from static initialisers, which may
// run in other source files before this one's.
Registry& reg() {
    static Registry r;
    return r;
}

void finalize() {
    auto& r = reg();
    if (r.finalized) return;
    r.finalized = true;
    for (auto& t : r.types) {
        // Own entries after the bases', nearest base last.
        std::vector<const TypeInfo*> chain;
        // Walks from the type itself towards its root; a base that was never registered ends the
        // walk, and its entries are left out.
        for (const TypeInfo* cur = t.get(); cur;) {
            chain.push_back(cur);
            if (!cur->base) break;
            auto it = r.byType.find(*cur->base);
            cur = it == r.byType.end() ? nullptr : it->second;
        }
        // A rebuild starts from empty lists, so a pointer got earlier from field() or method()
        // does not outlive it.
        t->fields.clear();
        t->methods.clear();
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            for (auto& f : (*it)->ownFields) {
                // A field redeclared by a derived type replaces the base's in the same place: a
                // base with a, b and a derived type with b, c give a, the derived b, then c.
                auto same = std::find_if(t->fields.begin(), t->fields.end(), [&](auto& x) { return x.name == f.name; });
                if (same != t->fields.end()) *same = f;
                else t->fields.push_back(f);
            }
            for (auto& [n, m] : (*it)->ownMethods) t->methods[n] = m;
        }
    }
}
}  // namespace

bool TypeRegistry::addInfo(TypeInfo info) {
    auto& r = reg();
    auto p = std::make_unique<TypeInfo>(std::move(info));
    r.byName[p->name] = p.get();
    r.byType[p->type] = p.get();
    r.types.push_back(std::move(p));
    // The new type may be the base of one already merged, so the next lookup merges them all
    // again.
    r.finalized = false;
    return true;
}

const TypeInfo* TypeRegistry::find(const std::string& name) {
    finalize();
    auto it = reg().byName.find(name);
    return it == reg().byName.end() ? nullptr : it->second;
}
const TypeInfo* TypeRegistry::find(std::type_index type) {
    finalize();
    auto it = reg().byType.find(type);
    return it == reg().byType.end() ? nullptr : it->second;
}
std::vector<const TypeInfo*> TypeRegistry::all() {
    finalize();
    std::vector<const TypeInfo*> out;
    for (auto& t : reg().types) out.push_back(t.get());
    return out;
}

const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const MethodInfo* TypeInfo::method(const std::string& n) const {
    auto it = methods.find(n);
    return it == methods.end() ? nullptr : &it->second;
}

// A float is cut towards zero (2.9 gives 2, -2.9 gives -2); an empty argument, or text that does
// not start with a number, gives 0.
int toInt(const MessageArg& a) {
    if (auto p = std::get_if<int>(&a)) return *p;
    if (auto p = std::get_if<float>(&a)) return int(*p);
    if (auto p = std::get_if<bool>(&a)) return *p ? 1 : 0;
    if (auto p = std::get_if<std::string>(&a)) return std::atoi(p->c_str());
    return 0;
}
float toFloat(const MessageArg& a) {
    if (auto p = std::get_if<float>(&a)) return *p;
    if (auto p = std::get_if<int>(&a)) return float(*p);
    if (auto p = std::get_if<bool>(&a)) return *p ? 1.0f : 0.0f;
    if (auto p = std::get_if<std::string>(&a)) return float(std::atof(p->c_str()));
    return 0;
}
std::string toString(const MessageArg& a) {
    if (auto p = std::get_if<std::string>(&a)) return *p;
    if (auto p = std::get_if<int>(&a)) return std::to_string(*p);
    if (auto p = std::get_if<float>(&a)) return std::to_string(*p);
    if (auto p = std::get_if<bool>(&a)) return *p ? "true" : "false";
    return {};
}
bool toBool(const MessageArg& a) {
    if (auto p = std::get_if<bool>(&a)) return *p;
    return toInt(a) != 0;
}

bool sendMessage(GameObject& target, const std::string& method, const MessageArg& arg) {
    bool handled = false;
    // The components as the call found them: a handler may add or remove
    // components, or send a message itself. The lists keep their room per
    // nesting depth, so a message allocates nothing once they have grown.
    thread_local std::deque<std::vector<Ref<Component>>> lists;  // grows without moving its lists
    thread_local size_t depth = 0;
    if (lists.size() <= depth) lists.resize(depth + 1);
    std::vector<Ref<Component>>& comps = lists[depth];
    comps.clear();
    for (auto& c : target.components()) comps.emplace_back(c.get());
    // Undoes the nesting on every way out, a throwing handler included, so that the next message
    // finds its own list and the depth is right again.
    struct Nested {
        size_t& depth;
        std::vector<Ref<Component>>& comps;
        ~Nested() {
            comps.clear();
            --depth;
        }
    } nested{++depth, comps};
    for (const Ref<Component>& r : comps) {
        // Reads empty when an earlier handler of this same message destroyed the component, which
        // is then skipped.
        Component* c = r.get();
        if (!c) continue;
        const TypeInfo* info = TypeRegistry::find(typeid(*c));
        if (!info) continue;
        if (const MethodInfo* m = info->method(method)) {
            m->call(*c, arg);
            handled = true;
        }
    }
    return handled;
}

uint64_t readWholeNumber(const ContentValue& j, int64_t min, uint64_t max, LoadContext& ctx) {
    if (j.isUnsigned()) {
        uint64_t v = j.asUint64();
        if (v > max) ctx.fail("number out of range");
        return v;
    }
    if (j.isInteger()) {
        int64_t v = j.asInt64();
        // The v > 0 test keeps a negative number out of the unsigned comparison, where it would
        // turn into a huge value and fail.
        if (v < min || (v > 0 && uint64_t(v) > max)) ctx.fail("number out of range");
        return uint64_t(v);
    }
    if (j.isFloat()) {
        double d = j.asDouble();
        // Infinity passes this test, since trunc leaves it unchanged, and is refused by the range
        // check that follows. With max 255 that check allows anything below 256, so 255.0 is
        // accepted and 256.0 is not.
        if (d != std::trunc(d)) ctx.fail("expected a whole number");
        // max + 1 is a power of two, exact as a double even where max is not.
        if (!(d >= double(min) && d < double(max) + 1.0)) ctx.fail("number out of range");
        // A negative double goes through int64_t, because converting it straight to an unsigned
        // type is undefined.
        return d < 0 ? uint64_t(int64_t(d)) : uint64_t(d);
    }
    ctx.fail("expected a whole number");
}

float readFloat(const ContentValue& j, LoadContext& ctx) {
    if (!j.isNumber()) ctx.fail("expected a number");
    double d = j.asDouble();
    // Checked before narrowing, as a double beyond the float range has no defined conversion. The
    // negated comparison refuses NaN as well.
    if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) ctx.fail("number out of range");
    return float(d);
}

double readDouble(const ContentValue& j, LoadContext& ctx) {
    if (!j.isNumber()) ctx.fail("expected a number");
    return j.asDouble();
}

int readEnum(const ContentValue& j, const std::vector<std::string>& names, LoadContext& ctx) {
    if (j.isInteger()) return int(j.asInt64());
    if (!j.isString()) ctx.fail("expected an enum name");
    const std::string& name = j.asString();
    // The position in the list becomes the enum's value, so the names must stand in order of
    // value, starting from 0.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    ctx.fail("unknown value '" + name + "'");
}

// Fills out[0] to out[n - 1] as it goes, so a bad element leaves those before it already written.
// Callers pass the address of a vector's x and rely on its components lying side by side.
void readFloats(const ContentValue& j, float* out, size_t n, LoadContext& ctx) {
    if (!j.isArray() || j.size() != n) ctx.fail("expected an array of " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) {
        if (!j.at(i).isNumber()) ctx.fail("expected an array of " + std::to_string(n) + " numbers");
        out[i] = readFloat(j.at(i), ctx);
    }
}

void FieldCodec<Quat>::read(const ContentValue& j, Quat& q, LoadContext& ctx) {
    // Read into a local first, so that q keeps its old value when the content is bad.
    Vec3 e;
    readFloats(j, &e.x, 3, ctx);
    q = math::euler(e);
}

void FieldCodec<Color>::read(const ContentValue& j, Color& c, LoadContext& ctx) {
    if (j.isString()) {
        if (!Color::parseHex(j.asString(), c)) ctx.fail("expected a colour \"#RRGGBB\"");
        return;
    }
    if (!j.isArray() || (j.size() != 3 && j.size() != 4)) ctx.fail("expected a colour [r, g, b, a]");
    // Alpha starts at 1, so a three-number colour is opaque: [0.2, 0.4, 0.6] becomes (0.2, 0.4,
    // 0.6, 1).
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j.at(i).isNumber()) ctx.fail("expected a colour [r, g, b, a]");
        v[i] = readFloat(j.at(i), ctx);
    }
    c = {v[0], v[1], v[2], v[3]};
}

// The transform itself is registered so clones and content can name it.
ENG_COMPONENT(Transform) {}

}  // namespace eng
