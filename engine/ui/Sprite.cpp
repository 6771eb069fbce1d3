/*
 * Makes sprites from a whole texture or from a named entry of a JSON atlas, and turns their pixel
 * rectangles into texture coordinates. Two loaders are registered with Resources during static
 * initialisation: one parses an atlas, the other decides whether a path means an image or an atlas
 * entry and hands over to whole() or fromParsedAtlas(). fromAtlas() takes the JSON as text and
 * joins the same route.
 */
#include "engine/ui/Sprite.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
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
    // Measured before the texture is moved away in the next statement.
    Rect r{0, 0, float(texture->width()), float(texture->height())};
    return create(std::move(texture), r, std::move(name));
}

// The renderer uploads memory row 0 (the image's top, as decoded) as v = 0,
// so v grows downwards while the sprite's rectangle counts from the bottom.
Vec2 Sprite::uvMin() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 1};
    // uvMin().y is the larger v: in a texture 128 high, a rect with y = 32 and height 32 runs from
    // v = 0.75 here to 0.5 in uvMax().
    return {rect.x / float(texture->width()), 1 - rect.y / float(texture->height())};
}

Vec2 Sprite::uvMax() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {1, 0};
    return {(rect.x + rect.width) / float(texture->width()), 1 - (rect.y + rect.height) / float(texture->height())};
}

std::shared_ptr<Sprite> Sprite::fromAtlas(const std::string& atlasPath, const std::string& text,
                                          const std::string& name) {
    // With exceptions off, bad JSON yields a discarded value that is no object, so it ends in the
    // log message like a missing sprite.
    return fromParsedAtlas(atlasPath, Json::parse(text, nullptr, false), name);
}

std::shared_ptr<Sprite> Sprite::fromParsedAtlas(const std::string& atlasPath, const Json& atlas,
                                                const std::string& name) {
    // Each level is checked before it is indexed, because operator[] on a const Json must not be
    // given a missing key.
    const Json* entry = atlas.is_object() && atlas.contains("sprites") && atlas["sprites"].is_object() &&
                                atlas["sprites"].contains(name)
                            ? &atlas["sprites"][name]
                            : nullptr;
    if (!entry || !atlas.contains("texture") || !atlas["texture"].is_string()) {
        Debug::log("Sprite: atlas '" + atlasPath + "' has no sprite '" + name + "'");
        return nullptr;
    }
    // Missing or non-numeric entries count as 0, so an atlas entry may leave out its border.
    auto number = [](const Json& list, size_t i) {
        return list.is_array() && i < list.size() && list[i].is_number() ? list[i].get<float>() : 0.0f;
    };
    const Json rect = entry->value("rect", Json::array());
    const Json border = entry->value("border", Json::array());
    auto s = create(Resources::load<Texture>(atlas["texture"].get<std::string>()),
                    {number(rect, 0), number(rect, 1), number(rect, 2), number(rect, 3)}, atlasPath + "/" + name);
    if (!s->texture) return nullptr;
    s->border = {number(border, 0), number(border, 1), number(border, 2), number(border, 3)};
    return s;
}

namespace {
// An atlas file parsed once for all its sprites (kept with the other loaded
// assets); one that cannot be parsed is kept as null and names no sprite.
struct ParsedAtlas {
    Json json;
};

// The constant exists so that its initialiser runs the registration.
const bool kAtlasLoader = [] {
    Resources::registerLoader<ParsedAtlas>([](const std::string& path) {
        auto text = Resources::loadText(path, {".atlas.json"});
        auto atlas = std::make_shared<ParsedAtlas>();
        // When no text is found the Json stays null, and a lookup in it fails the is_object()
        // test.
        if (text) atlas->json = Json::parse(*text, nullptr, false);
        return atlas;
    });
    return true;
}();

const bool kSpriteLoader = [] {
    Resources::registerLoader<Sprite>([](const std::string& path) -> std::shared_ptr<Sprite> {
        const size_t slash = path.rfind('/');
        // An image file of that name wins over an atlas. Otherwise "ui/icons/coin" is looked up as
        // "coin" in the atlas "ui/icons", provided that atlas file exists.
        if (slash != std::string::npos && !Resources::findFile(path, {".png", ".jpg", ""})) {
            const std::string atlas = path.substr(0, slash);
            if (Resources::findFile(atlas, {".atlas.json"}))
                if (auto parsed = Resources::load<ParsedAtlas>(atlas))
                    return Sprite::fromParsedAtlas(atlas, parsed->json, path.substr(slash + 1));
        }
        // A null texture comes back from whole() as a null sprite.
        return Sprite::whole(Resources::load<Texture>(path), path);
    });
    return true;
}();
}  // namespace

}  // namespace eng
