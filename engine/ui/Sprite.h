#pragma once
// A texture and the sub-rectangle of it an image shows (pixels from the
// texture's bottom-left). Resources::load<Sprite>("ui/frame") reads
// content/ui/frame.png whole.
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;  // pixels

    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, const Rect& rect, std::string name = {});
    static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture> texture, std::string name = {});
    // UVs of the rectangle's bottom-left and top-right corners (v = 0 is the image's top row).
    Vec2 uvMin() const;
    Vec2 uvMax() const;
    float aspect() const { return rect.height > 0 ? rect.width / rect.height : 1; }
};

}  // namespace eng
