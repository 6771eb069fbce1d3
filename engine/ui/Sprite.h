#pragma once
// A texture and the sub-rectangle of it an image shows (pixels from the
// texture's bottom-left). Resources::load<Sprite>("ui/frame") reads
// content/ui/frame.png whole; without that file, "ui/icons/coin" is the
// sprite "coin" of the atlas content/ui/icons.atlas.json (written by
// tools/artgen), so every icon of an atlas shares one texture.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;  // pixels
    // Nine-slice border in pixels: left, bottom, right, top.
    Vec4 border{0};

    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, const Rect& rect, std::string name = {});
    static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture> texture, std::string name = {});
    // The named sprite of an atlas file's text; nullptr and a log line when it has none.
    static std::shared_ptr<Sprite> fromAtlas(const std::string& atlasPath, const std::string& atlasJson,
                                             const std::string& name);
    // The same from the atlas already parsed (the loader parses each atlas once).
    static std::shared_ptr<Sprite> fromParsedAtlas(const std::string& atlasPath, const nlohmann::json& atlas,
                                                   const std::string& name);
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    // UVs of the rectangle's bottom-left and top-right corners (v = 0 is the image's top row).
    Vec2 uvMin() const;
    Vec2 uvMax() const;
    float aspect() const { return rect.height > 0 ? rect.width / rect.height : 1; }
};

}  // namespace eng
