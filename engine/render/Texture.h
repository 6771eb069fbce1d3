#pragma once
// An RGBA8 image kept on the CPU and uploaded to GL lazily by the renderer,
// so headless runs and tests can make and read textures without a context.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Texture {
public:
    Texture(int width, int height, std::vector<uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    static std::shared_ptr<Texture> solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    // PNG/JPEG bytes decoded with stb_image; nullptr when they are not an image.
    static std::shared_ptr<Texture> decode(const std::string& bytes);
    // A resource: content/<path>.png (or .jpg); nullptr and a log line when
    // missing or not an image. Also what Resources::load<Texture> answers.
    static std::shared_ptr<Texture> load(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return rgba_; }
    // Change pixels (a glyph atlas growing); the renderer uploads again.
    std::vector<uint8_t>& editPixels() {
        ++version_;
        return rgba_;
    }
    uint64_t version() const { return version_; }
    bool repeat = false;   // wrap instead of clamp
    bool linear = true;    // filtering

    // Renderer-owned GL name and the version it holds.
    unsigned glName = 0;
    uint64_t glVersion = 0;
    int glParams = -1;       // filter and wrap last given to GL
    uint64_t glContext = 0;  // which context the name belongs to

private:
    int width_, height_;
    std::vector<uint8_t> rgba_;
    uint64_t version_ = 1;
};

}  // namespace eng
