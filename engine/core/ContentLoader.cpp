/*
 * Builds game objects from scene and prefab JSON, and copies existing objects. Builder walks a
 * JSON tree from the top, creating objects and reading component fields through the type registry;
 * where an object names a prefab, it fetches the template and has Cloner copy it. LoadContext
 * tracks the current position for error texts and queues work in ctx.deferred, which runs once the
 * whole tree exists. A content error is thrown as ContentError, and the entry points that build
 * from JSON catch it and destroy what was created.
 */
#include "engine/core/ContentLoader.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {

namespace {

// Deeper than any object tree a designer builds; keeps a damaged file's
// recursion well inside the stack.
constexpr int kMaxChildDepth = 64;
// Prefabs that include prefabs, file after file.
constexpr size_t kMaxPrefabNesting = 32;

// Prefab files being read, outermost first: a prefab that includes itself,
// directly or through others, is a content error instead of endless recursion.
std::vector<std::string>& prefabsLoading() {
    static std::vector<std::string> files;
    return files;
}

// Any other key fails the load, so a misspelt key is not silently dropped. "comment" is accepted
// here and never read.
const std::set<std::string> kObjectKeys = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                           "transform", "components", "children", "prefab", "set", "comment"};

// Each reading step sets ctx.component or ctx.field before it can fail and clears it afterwards,
// so ctx.fail() names the exact spot. created collects the new objects so that the entry point can
// destroy them after an error.
struct Builder {
    LoadContext& ctx;
    bool asset;
    std::vector<GameObject*> created;
    // Path of a prefab already known not to load: build() treats it as missing without asking
    // Resources again. Null when there is none.
    const std::string* failedPrefab = nullptr;

    GameObject* make(const std::string& name, Transform* parent) {
        GameObject* go = asset ? World::get().createAsset(name, parent) : World::get().createObject(name, parent);
        created.push_back(go);
        return go;
    }

    // skipType is set where "type" and "enabled" stand among the fields and the caller has handled
    // them. ctx.fail() throws, so f is not null when it is read through.
    void readComponentFields(Component& c, const TypeInfo& info, const Json& j, bool skipType) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (skipType && (it.key() == "type" || it.key() == "enabled")) continue;
            const FieldInfo* f = info.field(it.key());
            ctx.field = it.key();
            if (!f) ctx.fail("unknown field");
            f->read(c, it.value(), ctx);
        }
        ctx.field.clear();
    }

    // Writes only the keys that are present, so a prefab copy keeps the template's local pose
    // wherever the file says nothing.
    void readTransform(GameObject& go, const Json& j) {
        Transform& t = go.transform();
        if (j.contains("position")) {
            ctx.field = "position";
            Vec3 p;
            FieldCodec<Vec3>::read(j["position"], p, ctx);
            t.setLocalPosition(p);
        }
        if (j.contains("rotation")) {
            ctx.field = "rotation";
            Quat q;
            FieldCodec<Quat>::read(j["rotation"], q, ctx);
            t.setLocalRotation(q);
        }
        if (j.contains("scale")) {
            ctx.field = "scale";
            Vec3 s;
            FieldCodec<Vec3>::read(j["scale"], s, ctx);
            t.setLocalScale(s);
        }
        ctx.field.clear();
    }

    void readHeader(GameObject& go, const Json& j) {
        if (j.contains("tag")) {
            ctx.field = "tag";
            std::string tag;
            FieldCodec<std::string>::read(j["tag"], tag, ctx);
            go.setTag(tag);
        }
        if (j.contains("layer")) {
            ctx.field = "layer";
            const Json& l = j["layer"];
            // A number is used as it is and a string is looked up as a name, so "8" in quotes
            // means a layer named 8. The number 32 matches neither branch and fails.
            if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) go.setLayer(l.get<int>());
            else if (l.is_string() && Layers::nameToLayer(l.get<std::string>()) >= 0)
                go.setLayer(Layers::nameToLayer(l.get<std::string>()));
            else ctx.fail("expected a layer number 0-31 or a layer name");
        }
        if (j.contains("active")) {
            ctx.field = "active";
            bool a = true;
            FieldCodec<bool>::read(j["active"], a, ctx);
            go.setActive(a);
        }
        ctx.field.clear();
    }

    void addComponents(GameObject& go, const Json& list) {
        ctx.field = "components";
        if (!list.is_array()) ctx.fail("expected an array");
        ctx.field.clear();
        for (const Json& cj : list) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                ctx.field = "components";
                ctx.fail("each component needs a \"type\"");
            }
            std::string type = cj["type"].get<std::string>();
            ctx.component = type;
            const TypeInfo* info = TypeRegistry::find(type);
            if (!info) ctx.fail("unknown component type");
            if (!info->create) ctx.fail("component type cannot be created");
            auto comp = info->create();
            // An object has one transform and it sits first in the component list; TransformSwap
            // puts a subtype there, while addComponent would make it a second one.
            if (dynamic_cast<Transform*>(comp.get())) ctx.fail("use \"transform\" for a transform type");
            Component* c = go.addComponent(std::move(comp));
            if (cj.contains("enabled")) {
                ctx.field = "enabled";
                bool e = true;
                FieldCodec<bool>::read(cj["enabled"], e, ctx);
                c->setEnabled(e);
            }
            readComponentFields(*c, *info, cj, true);
            ctx.component.clear();
        }
    }

    void replaceTransform(GameObject& go, const Json& tj);

    // Makes one object and then its children, depth first. The order matters: the object is
    // created or copied, then header, pose, added components, overrides and children follow, each
    // relying on the steps before it. Errors leave as ContentError, so a returned pointer is not
    // null.
    GameObject* build(const Json& j, Transform* parent, const std::string& parentPath, int depth = 0) {
        if (!j.is_object()) {
            ctx.objectPath = parentPath;
            ctx.fail("an object must be a JSON object");
        }
        // The root has depth 0, so an object 64 levels below it still loads and one at level 65
        // fails.
        if (depth > kMaxChildDepth) {
            ctx.objectPath = parentPath;
            ctx.field = "children";
            ctx.fail("objects nested more than " + std::to_string(kMaxChildDepth) + " deep");
        }
        // The name is worked out before the checks so that their errors can show a path. A name
        // that is not a string stands as "GameObject" until the check below rejects it.
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
        ctx.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
        ctx.component.clear();
        ctx.field.clear();
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kObjectKeys.count(it.key())) {
                ctx.field = it.key();
                ctx.fail("unknown object key");
            }
        if (j.contains("name") && !j["name"].is_string()) {
            ctx.field = "name";
            ctx.fail("expected a string");
        }

        GameObject* go = nullptr;
        if (j.contains("prefab")) {
            ctx.field = "prefab";
            if (!j["prefab"].is_string()) ctx.fail("expected a resource path");
            std::string path = j["prefab"].get<std::string>();
            GameObject* tmpl = failedPrefab && path == *failedPrefab ? nullptr : Resources::loadPrefab(path, true);
            if (!tmpl) ctx.fail("no prefab '" + path + "'");
            go = cloneInto(*tmpl, parent);
            // Without a name in the file the copy keeps the template's, and the path is rebuilt to
            // match: under Level, a template called Door turns "Level/GameObject" into
            // "Level/Door".
            if (j.contains("name")) go->setName(name);
            else name = go->name();
            ctx.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
            ctx.field.clear();
        } else {
            go = make(name, parent);
            // Must come before readTransform, because the swap does not carry the old local pose
            // over to the new transform.
            if (j.contains("transform")) replaceTransform(*go, j["transform"]);
        }
        // These roots are where resolveObject starts its search. An object with a parent is
        // reached through its root and is not recorded here.
        if (!parent && !asset) ctx.sceneRoots.push_back(go);
        if (!parent && asset) ctx.prefabRoot = go;

        readHeader(*go, j);
        readTransform(*go, j);
        if (j.contains("components")) addComponents(*go, j["components"]);
        // Runs after the added components, so overrides can reach those too, and before the
        // children, so the paths see the prefab's own children and not the ones listed in this
        // entry.
        if (j.contains("set")) applyOverrides(*go, j["set"]);
        // Building a child overwrites ctx.objectPath, so this object's path is kept aside for its
        // later children and for the caller.
        std::string myPath = ctx.objectPath;
        if (j.contains("children")) {
            ctx.field = "children";
            if (!j["children"].is_array()) ctx.fail("expected an array");
            for (const Json& cj : j["children"]) build(cj, &go->transform(), myPath, depth + 1);
        }
        ctx.objectPath = myPath;
        return go;
    }

    GameObject* cloneInto(const GameObject& tmpl, Transform* parent);

    // Reads a map of child path, then component type, then fields: {"Arm/Lamp": {"Light":
    // {"range": 5}}} sets range on the Light of that child. An empty path or "." means the copied
    // object itself.
    void applyOverrides(GameObject& go, const Json& set) {
        ctx.field = "set";
        if (!set.is_object()) ctx.fail("expected an object of paths");
        std::string base = ctx.objectPath;
        for (auto it = set.begin(); it != set.end(); ++it) {
            GameObject* target = (it.key().empty() || it.key() == ".") ? &go : go.findChild(it.key());
            ctx.objectPath = base + "/" + it.key();
            ctx.field = "set";
            if (!target) ctx.fail("no such child in the prefab");
            if (!it.value().is_object()) ctx.fail("expected component names");
            for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
                ctx.component = ct.key();
                const TypeInfo* info = TypeRegistry::find(ct.key());
                if (!info) ctx.fail("unknown component type");
                Component* comp = nullptr;
                // The match is on the exact type, so naming a base class does not find a derived
                // component. With two components of one type the last one is taken.
                for (auto& c : target->components()) {
                    const Component& held = *c;
                    if (std::type_index(typeid(held)) == info->type) comp = c.get();
                }
                if (!comp) ctx.fail("the object has no such component");
                if (!ct.value().is_object()) ctx.fail("expected fields");
                // A prefab's part can be switched off where it is placed (a look without it).
                if (ct.value().contains("enabled")) {
                    ctx.field = "enabled";
                    bool e = true;
                    FieldCodec<bool>::read(ct.value()["enabled"], e, ctx);
                    comp->setEnabled(e);
                    // With skipType off, "enabled" would be looked up as a field, so it is removed
                    // first, from a copy because the document is const.
                    Json fields = ct.value();
                    fields.erase("enabled");
                    readComponentFields(*comp, *info, fields, false);
                } else {
                    readComponentFields(*comp, *info, ct.value(), false);
                }
            }
            ctx.component.clear();
        }
        ctx.objectPath = base;
        ctx.field.clear();
    }
};

// Copies a tree in two passes. clone() creates the objects and components and records each
// original with its copy in map; copyFields() then copies the fields. By then the map is complete,
// so a field that refers to something later in the tree can still be matched to its copy.
struct Cloner {
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    bool asset = false;

    GameObject* clone(const GameObject& src, Transform* parent, const std::string* rename) {
        World& w = World::get();
        GameObject* dst = asset ? w.createAsset(rename ? *rename : src.name(), parent)
                                : w.createObject(rename ? *rename : src.name(), parent);
        dst->setTag(src.tag());
        dst->setLayer(src.layer());
        dst->setContentSource(src.contentSource());
        map.map[&src] = dst;
        const Transform& st = src.transform();
        // Done before children are attached, so they are parented straight to the final transform.
        // A subtype that cannot be created leaves the plain Transform in place.
        if (std::type_index(typeid(st)) != std::type_index(typeid(Transform))) {
            const TypeInfo* info = TypeRegistry::find(typeid(st));
            if (info && info->create) swapTransform(*dst, info->create());
        }
        // Taken only after the swap, since the swap replaces the transform that the object was
        // created with.
        Transform& dt = dst->transform();
        dt.setLocalPosition(st.localPosition());
        dt.setLocalRotation(st.localRotation());
        dt.setLocalScale(st.localScale());
        map.map[&st] = &dt;
        pairs.emplace_back(&st, &dt);
        for (auto& c : src.components()) {
            // The transform is in the component list as well and has been dealt with above.
            if (c.get() == &st) continue;
            const Component& held = *c;
            const TypeInfo* info = TypeRegistry::find(typeid(held));
            if (!info || !info->create) {
                Debug::logError("instantiate: component of unregistered type on '" + src.name() + "' not copied");
                continue;
            }
            Component* nc = dst->addComponent(info->create());
            nc->setEnabled(c->enabled());
            map.map[c.get()] = nc;
            pairs.emplace_back(c.get(), nc);
        }
        // Only the root of a copy can be renamed; passing nullptr lets every descendant keep its
        // name.
        for (size_t i = 0; i < st.childCount(); ++i) clone(st.child(i)->gameObject(), &dt, nullptr);
        dst->setActive(src.activeSelf());
        return dst;
    }

    void copyFields() {
        for (auto& [s, d] : pairs) {
            const Component& held = *s;
            const TypeInfo* info = TypeRegistry::find(typeid(held));
            if (!info) continue;
            for (auto& f : info->fields) f.copy(*s, *d, map);
        }
    }

    static void swapTransform(GameObject& go, std::unique_ptr<Component> t);
};

}  // namespace

// The transform is the first component; a subtype (the UI's rectangle) takes its place.
class TransformSwap {
public:
    // Puts c in place of the object's transform and rewires what pointed to the old one: the
    // children's parent links, the entry in the parent's or scene's list, and the object's own
    // pointer and first component. A component that is not a Transform is dropped and nothing
    // changes.
    static void swap(GameObject& go, std::unique_ptr<Component> c) {
        auto* t = dynamic_cast<Transform*>(c.get());
        if (!t) return;
        Transform* old = go.transform_;
        t->go_ = &go;
        // The new transform counts as woken, started and enabled, although none of those hooks is
        // called here.
        t->awoken_ = t->started_ = t->enableCalled_ = true;
        t->parent_ = old->parent_;
        t->children_ = old->children_;
        for (Transform* k : t->children_) k->parent_ = t;
        t->forgetSkippedSubtree();  // a new, dirty transform over children that may be clean
        Transform::hierarchyChanged();
        // An object without a parent is listed among its scene's roots instead. The entry is
        // overwritten where it stands, so the order of siblings does not change.
        auto& siblings = old->parent_ ? old->parent_->children_ : World::get().rootsOf(go.scene());
        for (auto& s : siblings)
            if (s == old) s = t;
        go.transform_ = t;
        // This assignment releases the old transform, so old must not be used from here on.
        go.components_[0] = std::move(c);
        go.componentsChanged();
    }
};

void Cloner::swapTransform(GameObject& go, std::unique_ptr<Component> t) { TransformSwap::swap(go, std::move(t)); }

// The type is checked before the swap because swap() ignores a wrong one without an error. The
// fields are read after it, through go.transform(), which is the new transform by then.
void Builder::replaceTransform(GameObject& go, const Json& tj) {
    ctx.field = "transform";
    if (!tj.is_object() || !tj.contains("type") || !tj["type"].is_string()) ctx.fail("expected {\"type\": ...}");
    std::string type = tj["type"].get<std::string>();
    ctx.component = type;
    const TypeInfo* info = TypeRegistry::find(type);
    if (!info || !info->create) ctx.fail("unknown transform type");
    auto comp = info->create();
    if (!dynamic_cast<Transform*>(comp.get())) ctx.fail("not a transform type");
    TransformSwap::swap(go, std::move(comp));
    readComponentFields(go.transform(), *info, tj, true);
    ctx.component.clear();
}

GameObject* Builder::cloneInto(const GameObject& tmpl, Transform* parent) {
    Cloner c;
    c.asset = asset;
    GameObject* go = c.clone(tmpl, parent, nullptr);
    c.copyFields();
    // The map holds components as well as objects; the cast picks out the objects, so a later
    // error in the same file removes the copies too.
    for (auto& entry : c.map.map)
        if (auto* g = dynamic_cast<GameObject*>(entry.second)) created.push_back(g);
    return go;
}

// ---- LoadContext --------------------------------------------------------------

std::string LoadContext::where() const {
    // Gives for example "hud.json: HUD/Bar: Image: color"; the component and field parts are left
    // out while they are empty.
    std::string w = file + ": " + (objectPath.empty() ? "(root)" : objectPath);
    if (!component.empty()) w += ": " + component;
    if (!field.empty()) w += ": " + field;
    return w;
}

void LoadContext::fail(const std::string& what) const { throw ContentError(where() + ": " + what); }

// Turns a reference from a file into an object and throws instead of returning null. "res:" names
// a prefab template, so "res:UI/HUD" loads "UI/HUD"; in a prefab file other paths start below its
// root, and in a scene they begin with a root's name. The location comes in as text, since
// ctx.objectPath is already cleared when deferred work runs.
GameObject* LoadContext::resolveObject(const std::string& path, const std::string& where) const {
    if (path.rfind("res:", 0) == 0) {
        GameObject* g = Resources::loadPrefab(path.substr(4), true);
        if (!g) throw ContentError(where + ": no prefab '" + path.substr(4) + "'");
        return g;
    }
    if (prefabRoot) {
        if (path == ".") return prefabRoot;
        GameObject* g = prefabRoot->findChild(path);
        if (!g) throw ContentError(where + ": reference '" + path + "' names no object in the file");
        return g;
    }
    // "Level/Door/Handle" splits into the root name Level and the rest Door/Handle. Roots may
    // share a name, so when the rest is not found under one of them the search goes on to the
    // next.
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : sceneRoots) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r;
        if (GameObject* g = r->findChild(path.substr(slash + 1))) return g;
    }
    throw ContentError(where + ": reference '" + path + "' names no object in the file");
}

// ---- entry points -------------------------------------------------------------

// Files parsed ahead on a worker, while a scene's templates are loaded.
static std::map<std::string, Json>* g_parsedAhead = nullptr;

// Returns the parsed document, or nullopt with the reason in err. A document parsed ahead is moved
// out and its entry erased, so it serves one load; a later request for the same file reads the
// disk.
static std::optional<Json> readJsonFile(const std::string& file, std::string& err) {
    if (g_parsedAhead) {
        auto it = g_parsedAhead->find(file);
        if (it != g_parsedAhead->end()) {
            Json j = std::move(it->second);
            g_parsedAhead->erase(it);
            return j;
        }
    }
    std::string text;
    if (!JsonReader::readFile(file, text)) {
        err = file + ": cannot be read";
        return std::nullopt;
    }
    Json j = JsonReader::parse(text);
    if (j.is_discarded()) {
        err = file + ": not valid JSON";
        return std::nullopt;
    }
    return j;
}

// Loads one prefab file as a template, or logs the reason and returns nullptr. The list of files
// in progress catches loops: if a includes b and b includes a, it holds a and b when a is asked
// for again, and the message names b as the last step.
GameObject* ContentLoader::loadPrefabFile(const std::string& file) {
    auto& loading = prefabsLoading();
    if (std::find(loading.begin(), loading.end(), file) != loading.end()) {
        Debug::logError(file + ": the prefab includes itself (through " + loading.back() + ")");
        return nullptr;
    }
    if (loading.size() >= kMaxPrefabNesting) {
        Debug::logError(file + ": prefabs nested more than " + std::to_string(kMaxPrefabNesting) + " deep");
        return nullptr;
    }
    std::string err;
    auto doc = readJsonFile(file, err);
    if (!doc) {
        Debug::logError(err);
        return nullptr;
    }
    LoadContext ctx;
    ctx.file = file;
    Builder b{ctx, true, {}};
    // The entry has to stand while build() runs, because nested prefabs are checked against it.
    // Done removes it on a normal return and on an exception alike.
    loading.push_back(file);
    struct Done {
        std::vector<std::string>& loading;
        ~Done() { loading.pop_back(); }
    } done{loading};
    try {
        GameObject* root = b.build(*doc, nullptr, "");
        // Only the root is marked: Content::where() climbs to the nearest marked object, and
        // Cloner carries the mark over to copies.
        root->setContentSource(Resources::resourcePathOf(file));
        ctx.prefabRoot = root;
        ctx.objectPath.clear();
        // Kept inside the try because resolving a reference can throw, and the objects must then
        // be destroyed as after any other content error.
        for (auto& d : ctx.deferred) d();
        return root;
    } catch (const ContentError& e) {
        Debug::logError(e.what());
        for (auto it = b.created.rbegin(); it != b.created.rend(); ++it) World::get().destroyImmediate(*it);
        return nullptr;
    }
}

namespace {
// Go means carry on. Stop means the document is malformed at this point, where build() would fail
// too, so loading more is pointless. Failed means a prefab did not load.
enum class Walk { Go, Stop, Failed };

// Loads the prefabs an object tree names in the order build() would ask for them: the object's own
// first, then those of its children. The first result other than Go ends the whole walk, and
// failed is set only with Failed.
Walk loadPrefabsOf(const Json& j, int depth, std::string& failed) {
    if (!j.is_object() || depth > kMaxChildDepth) return Walk::Stop;
    auto prefab = j.find("prefab");
    if (prefab != j.end()) {
        if (!prefab->is_string()) return Walk::Stop;
        if (!Resources::loadPrefab(prefab->get<std::string>(), true)) {
            failed = prefab->get<std::string>();
            return Walk::Failed;
        }
    }
    auto children = j.find("children");
    if (children == j.end()) return Walk::Go;
    if (!children->is_array()) return Walk::Stop;
    for (const Json& c : *children)
        if (Walk w = loadPrefabsOf(c, depth + 1, failed); w != Walk::Go) return w;
    return Walk::Go;
}
}  // namespace

// Returns the path of the first prefab that did not load. A malformed document gives nullopt as
// well, because buildScene reports that error itself. The path can be handed to buildScene as
// failedPrefab, which then names the object that wanted it without a second attempt.
std::optional<std::string> ContentLoader::loadScenePrefabs(const Json& doc, std::map<std::string, Json>* parsedAhead) {
    if (!doc.is_object()) return std::nullopt;
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) return std::nullopt;
    // Lends the caller's map to readJsonFile for the length of this call and takes it back on
    // every return, so the global never points to a map that is gone. A null map means files are
    // read from disk.
    struct Offer {
        explicit Offer(std::map<std::string, Json>* docs) { g_parsedAhead = docs; }
        ~Offer() { g_parsedAhead = nullptr; }
    } offer(parsedAhead);
    std::string failed;
    for (const Json& o : *objects) {
        Walk w = loadPrefabsOf(o, 0, failed);
        if (w == Walk::Failed) return failed;
        if (w == Walk::Stop) break;
    }
    return std::nullopt;
}

namespace {
// Every "prefab" key of an object tree, children first to last (bounded
// like the build: the file's own depth limit, each file read once).
void prefabPathsOf(const Json& j, int depth, std::vector<std::string>& out) {
    if (!j.is_object() || depth > kMaxChildDepth) return;
    auto prefab = j.find("prefab");
    if (prefab != j.end() && prefab->is_string()) out.push_back(prefab->get<std::string>());
    auto children = j.find("children");
    if (children != j.end() && children->is_array())
        for (const Json& c : *children) prefabPathsOf(c, depth + 1, out);
}
}  // namespace

std::map<std::string, Json> ContentLoader::parsePrefabFiles(const Json& doc, const std::set<std::string>& loaded) {
    std::map<std::string, Json> docs;
    std::vector<std::string> todo;
    if (doc.is_object())
        if (auto objects = doc.find("objects"); objects != doc.end() && objects->is_array())
            for (const Json& o : *objects) prefabPathsOf(o, 0, todo);
    std::set<std::string> seen;
    while (!todo.empty()) {
        std::string path = std::move(todo.back());
        todo.pop_back();
        // The seen set also ends loops between prefabs: a path that comes up again is dropped.
        // Prefabs in loaded are not opened, so what they include is not followed from here.
        if (!seen.insert(path).second || loaded.count(path)) continue;
        auto file = Resources::findFile(path, {".prefab.json"});
        if (!file || docs.count(*file)) continue;
        std::string text;
        if (!JsonReader::readFile(*file, text)) continue;
        Json j = JsonReader::parse(text);
        if (j.is_discarded()) continue;
        // The paths are collected before the document is moved into the map, since j is not usable
        // afterwards.
        prefabPathsOf(j, 0, todo);
        docs.emplace(*file, std::move(j));
    }
    return docs;
}

// Builds all objects of a scene document. On success the world's build is left open and the roots
// are handed out, so calling endBuild falls to the caller. On failure the objects are destroyed,
// the build is closed here and roots stays untouched.
bool ContentLoader::buildScene(const std::string& file, const Json& doc, std::vector<GameObject*>& roots,
                               std::string* error, const std::string* failedPrefab) {
    LoadContext ctx;
    ctx.file = file;
    Builder b{ctx, false, {}, failedPrefab};
    World::get().beginBuild();
    try {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            throw ContentError(file + ": a scene needs an \"objects\" array");
        for (const Json& o : doc["objects"]) b.build(o, nullptr, "");
        ctx.objectPath.clear();
        for (auto& d : ctx.deferred) d();
        roots = ctx.sceneRoots;
        return true;
    } catch (const ContentError& e) {
        if (error) *error = e.what();
        for (auto it = b.created.rbegin(); it != b.created.rend(); ++it) World::get().destroyImmediate(*it);
        World::get().endBuild({});
        return false;
    }
}

// Builds a single object into the running world and, unlike buildScene, closes the build itself in
// both outcomes. The error text goes to error when that is given and to the log otherwise.
GameObject* ContentLoader::buildObject(const std::string& file, const Json& object, Transform* parent,
                                       std::string* error) {
    LoadContext ctx;
    ctx.file = file;
    Builder b{ctx, false, {}};
    World::get().beginBuild();
    try {
        GameObject* go = b.build(object, parent, "");
        // build() records only objects without a parent, so this one is added by hand; otherwise
        // references inside the object would find no root to start from.
        if (parent) ctx.sceneRoots.push_back(go);
        for (auto& d : ctx.deferred) d();
        World::get().endBuild({go});
        return go;
    } catch (const ContentError& e) {
        if (error) *error = e.what();
        else Debug::logError(e.what());
        for (auto it = b.created.rbegin(); it != b.created.rend(); ++it) World::get().destroyImmediate(*it);
        World::get().endBuild({});
        return nullptr;
    }
}

// ---- instantiate --------------------------------------------------------------

namespace {
// KeepOriginalWorld places the copy where the original stands in the world, Given uses the pose
// passed in, and AsIs leaves the copied local values, which then count from the new parent.
enum class Pose { KeepOriginalWorld, Given, AsIs };

GameObject* cloneRoot(const GameObject& original, Transform* parent, Pose pose, const Vec3& position,
                      const Quat& rotation, bool forceInactive) {
    World::get().beginBuild();
    Cloner c;
    std::string name = original.name() + "(Clone)";
    GameObject* go = c.clone(original, parent, &name);
    c.copyFields();
    // clone() copied local values only. For an original at local x 1 under an unrotated, unscaled
    // parent at x 10, the parentless copy sits at 1 until this moves it to 11. The scale stays the
    // local one.
    if (pose == Pose::KeepOriginalWorld) {
        go->transform().setPosition(original.transform().position());
        go->transform().setRotation(original.transform().rotation());
    } else if (pose == Pose::Given) {
        go->transform().setPosition(position);
        go->transform().setRotation(rotation);
    }
    // Set before endBuild, so the copy is already inactive when the build ends.
    if (forceInactive) go->setActive(false);
    World::get().endBuild({go});
    return go;
}
}  // namespace

GameObject* instantiate(const GameObject& original, Transform* parent) {
    // Without a parent the copy keeps the original's world pose.
    return cloneRoot(original, parent, parent ? Pose::AsIs : Pose::KeepOriginalWorld, {}, {}, false);
}

// The pose is in world space even with a parent, because it is set after the copy has been
// attached.
GameObject* instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    return cloneRoot(original, parent, Pose::Given, position, rotation, false);
}

GameObject* instantiateInactive(const GameObject& original, Transform* parent) {
    return cloneRoot(original, parent, parent ? Pose::AsIs : Pose::KeepOriginalWorld, {}, {}, true);
}

}  // namespace eng
