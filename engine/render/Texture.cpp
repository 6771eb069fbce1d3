/*
 * Makes RGBA8 images from a single colour, from encoded bytes or from a resource path. A path goes
 * through Resources to the loader registered below during static initialisation, which finds and
 * reads the file and passes its bytes to decode. Failed decoding or loading gives nullptr.
 */
#include "engine/render/Texture.h"

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/platform/Paths.h"
#include "engine/render/GpuGarbage.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

namespace eng {

Texture::Texture(int w, int h, std::vector<uint8_t> rgba) : width_(w), height_(h), rgba_(std::move(rgba)) {
    // Makes the buffer fit the size: a 2 x 2 image gets 16 bytes, with missing ones filled with
    // zero and extra ones cut off.
    rgba_.resize(size_t(w) * size_t(h) * 4);
}

Texture::~Texture() { GpuGarbage::releaseTexture(glName, glContext); }

std::shared_ptr<Texture> Texture::solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return std::make_shared<Texture>(1, 1, std::vector<uint8_t>{r, g, b, a});
}

std::shared_ptr<Texture> Texture::decode(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > (64u << 20)) return nullptr;
    int w = 0, h = 0, n = 0;
    // Reads just the header, so an oversized image is turned away before its pixels are allocated;
    // at the 8192 x 8192 limit they take 256 MiB.
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h, &n))
        return nullptr;
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
    // The 4 asks for RGBA whatever the file holds; n still reports the file's own channel count.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h,
                                          &n, 4);
    if (!data) return nullptr;
    std::vector<uint8_t> px(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(px));
}

std::shared_ptr<Texture> Texture::load(const std::string& path) { return Resources::load<Texture>(path); }

namespace {
const bool kTextureLoader = [] {
    Resources::registerLoader<Texture>([](const std::string& path) -> std::shared_ptr<Texture> {
        auto file = Resources::findFile(path, {".png", ".jpg", ""});
        std::string bytes;
        if (!file || !Paths::readFile(*file, bytes)) {
            Debug::log("Texture: no image for '" + path + "'");
            return nullptr;
        }
        auto tex = Texture::decode(bytes);
        if (!tex) Debug::log("Texture: '" + *file + "' is not a PNG or JPEG image");
        return tex;
    });
    return true;
}();
}  // namespace

}  // namespace eng
