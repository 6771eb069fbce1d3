/*
 * Keeps named shader properties and reads materials from JSON. An inline object goes straight to
 * fromJson(), while a string goes through load() to the loader registered at the end, which parses
 * the file and calls the same fromJson(). Named values live in two maps, except for the few names
 * that stand for a plain field.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace eng {

namespace {
const char* kColor = "_Color";
const char* kMainTexST = "_MainTex_ST";
}  // namespace

void Material::setFloat(const std::string& p, float v) { floats_[p] = v; }
float Material::getFloat(const std::string& p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::setColor(const std::string& p, const Color& c) {
    // The main colour has one home, the field, so a change by name also shows in isTransparent().
    if (p == kColor) color = c;
    else vectors_[p] = c.vec();
}
Color Material::getColor(const std::string& p) const {
    if (p == kColor) return color;
    auto it = vectors_.find(p);
    // An unset name gives Color's default value here, while getVector() gives zeros for the same
    // name.
    if (it == vectors_.end()) return {};
    return {it->second.x, it->second.y, it->second.z, it->second.w};
}

void Material::setVector(const std::string& p, const Vec4& v) {
    if (p == kColor) color = {v.x, v.y, v.z, v.w};
    else if (p == kMainTexST) {
        // For example {1, 0.25, 0, 0.5} sets scale (1, 0.25) and offset (0, 0.5); getVector()
        // packs them back in the same order.
        mainTextureScale = {v.x, v.y};
        mainTextureOffset = {v.z, v.w};
    } else vectors_[p] = v;
}
Vec4 Material::getVector(const std::string& p) const {
    if (p == kColor) return color.vec();
    if (p == kMainTexST) return {mainTextureScale, mainTextureOffset};
    auto it = vectors_.find(p);
    return it == vectors_.end() ? Vec4(0) : it->second;
}

bool Material::hasProperty(const std::string& p) const {
    // The two names backed by fields exist on every material, even if nobody set them.
    return p == kColor || p == kMainTexST || floats_.count(p) || vectors_.count(p);
}

// Starts from a default material and overwrites only the keys present. Walking the keys, instead
// of asking for known ones, is what lets a misspelt key be reported.
std::shared_ptr<Material> Material::fromJson(const ContentValue& value, LoadContext& ctx) {
    const Json& j = value.json();
    if (!j.is_object()) ctx.fail("expected a material object or a resource path");
    auto m = std::make_shared<Material>();
    std::string base = ctx.field;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Errors name the full path: inside "material" the key "color" is reported as
        // "material.color".
        ctx.field = base + "." + it.key();
        const Json& v = it.value();
        if (it.key() == "name") FieldCodec<std::string>::read(v, m->name, ctx);
        else if (it.key() == "color") FieldCodec<Color>::read(v, m->color, ctx);
        else if (it.key() == "texture") FieldCodec<std::shared_ptr<Texture>>::read(v, m->mainTexture, ctx);
        else if (it.key() == "offset") FieldCodec<Vec2>::read(v, m->mainTextureOffset, ctx);
        else if (it.key() == "scale") FieldCodec<Vec2>::read(v, m->mainTextureScale, ctx);
        else if (it.key() == "unlit") FieldCodec<bool>::read(v, m->unlit, ctx);
        else if (it.key() == "transparent") FieldCodec<bool>::read(v, m->transparent, ctx);
        else if (it.key() == "floats" && v.is_object()) {
            // A "floats" entry that is not an object doesn't get here; it falls to the
            // unknown-field failure below.
            for (auto f = v.begin(); f != v.end(); ++f) {
                float x = 0;
                FieldCodec<float>::read(f.value(), x, ctx);
                m->setFloat(f.key(), x);
            }
        } else ctx.fail("unknown material field");
    }
    // Puts the caller's field back, so its later errors don't carry the last key read here.
    ctx.field = base;
    return m;
}

std::shared_ptr<Material> Material::load(const std::string& path) {
    return Resources::load<Material>(path);
}

void FieldCodec<std::shared_ptr<Material>>::read(const ContentValue& j, std::shared_ptr<Material>& out, LoadContext& ctx) {
    // An explicit null clears the material.
    if (j.isNull()) {
        out.reset();
        return;
    }
    if (j.isString()) {
        const std::string path = j.asString();
        out = Material::load(path);
        if (!out) ctx.fail("no material '" + path + "'");
        return;
    }
    // An inline object makes a new material at each read.
    out = Material::fromJson(j, ctx);
}

namespace {
// content/<path>.material.json, read with the same fields as an inline material.
const bool kMaterialLoader = [] {
    // Registered by the initialiser of a namespace-scope constant, so no setup code has to call
    // it.
    Resources::registerLoader<Material>([](const std::string& path) -> std::shared_ptr<Material> {
        auto text = Resources::loadText(path, {".material.json"});
        if (!text) {
            Debug::log("Material: no file for '" + path + "'");
            return nullptr;
        }
        // Declared outside the try block because the catch below logs its file name.
        LoadContext ctx;
        ctx.file = path + ".material.json";
        try {
            // Malformed JSON and bad fields that throw both end in a log line and nullptr.
            return Material::fromJson(Json::parse(*text), ctx);
        } catch (const std::exception& e) {
            Debug::log("Material: " + ctx.file + ": " + e.what());
            return nullptr;
        }
    });
    return true;
}();
}  // namespace

}  // namespace eng
