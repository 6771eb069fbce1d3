#pragma once
// What a surface looks like: colour, an optional texture with offset and
// scale (faces and clothes are regions of atlases), and named properties
// for the few shader values the game sets ("_Fill", "_Color", ...).
//
// Renderers share a material until one asks for its own copy
// (Renderer::material()), so tinting one bandit leaves the others alone.
// In content a material is either inline or a resource
// (content/<path>.material.json) with the same fields:
//   "material": { "color": [1,0,0], "texture": "textures/faces",
//                 "offset": [0, 0.25], "scale": [1, 1], "unlit": false,
//                 "transparent": false }
//   "material": "materials/brick"
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/Texture.h"

namespace eng {

class Material {
public:
    std::string name;
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
    bool unlit = false;        // ignores lights and ambient (effects, markers)
    bool transparent = false;  // alpha-blended; also when the colour's alpha is below 1

    bool isTransparent() const { return transparent || color.a < 0.999f; }
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    // Named properties. "_Color" is the main colour and "_MainTex_ST" the
    // texture scale (xy) and offset (zw), as the content names them.
    void setFloat(const std::string& property, float value);
    float getFloat(const std::string& property) const;  // 0 when unset
    void setColor(const std::string& property, const Color& value);
    Color getColor(const std::string& property) const;  // white when unset
    void setVector(const std::string& property, const Vec4& value);
    Vec4 getVector(const std::string& property) const;  // zero when unset
    bool hasProperty(const std::string& property) const;

    // Reads the fields above from content; fails through the context with the field's name.
    static std::shared_ptr<Material> fromJson(const ContentValue& j, LoadContext& ctx);
    // A resource, content/<path>.material.json; nullptr and a log line when missing or broken.
    static std::shared_ptr<Material> load(const std::string& path);

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Vec4> vectors_;  // colours are kept as vectors too
};

// Inline object or resource path.
template <> struct FieldCodec<std::shared_ptr<Material>> {
    static void read(const ContentValue& j, std::shared_ptr<Material>& out, LoadContext& ctx);
    static void copy(const std::shared_ptr<Material>& s, std::shared_ptr<Material>& d, const CloneMap&) { d = s; }
};

}  // namespace eng
