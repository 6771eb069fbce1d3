#include "engine/ui/Sprite.h"

#include "engine/core/Resources.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, const Rect& rect, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->name = std::move(name);
    return s;
}

std::shared_ptr<Sprite> Sprite::whole(std::shared_ptr<Texture> texture, std::string name) {
    if (!texture) return nullptr;
    Rect r{0, 0, float(texture->width()), float(texture->height())};
    return create(std::move(texture), r, std::move(name));
}

// The renderer uploads memory row 0 (the image's top, as decoded) as v = 0,
// so v grows downwards while the sprite's rectangle counts from the bottom.
Vec2 Sprite::uvMin() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 1};
    return {rect.x / float(texture->width()), 1 - rect.y / float(texture->height())};
}

Vec2 Sprite::uvMax() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {1, 0};
    return {(rect.x + rect.width) / float(texture->width()), 1 - (rect.y + rect.height) / float(texture->height())};
}

namespace {
const bool kSpriteLoader = [] {
    Resources::registerLoader<Sprite>([](const std::string& path) -> std::shared_ptr<Sprite> {
        return Sprite::whole(Resources::load<Texture>(path), path);
    });
    return true;
}();
}  // namespace

}  // namespace eng
