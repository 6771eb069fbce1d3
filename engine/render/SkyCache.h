#pragma once
// A camera that holds still sees the same sky frame after frame, and most
// of the time the rifle rests in cover or in the scope. Once the camera and
// what the sky looks like have stayed the same, the sky is drawn into a
// texture of the screen's size a band a frame (so no frame pays for the
// whole screen at once); from then on that texture is copied onto the window
// as the picture's background before the world is drawn over it, until the
// camera or the sky changes. The copy is the same picture: the same shader
// drew those pixels at the same place. The texture holds the sky upside down
// in the window's byte order, so software GL copies it row for row in memory
// instead of shading a pixel.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

class Light;
struct RenderSettings;

class SkyCache {
public:
    static constexpr int kBands = 4;

    // Everything the sky shader reads besides the camera.
    struct Look {
        int key = 0;  // the sky variant
        Vec3 top{0}, bottom{0}, sunDir{0}, sunColor{0}, moonDir{0};
        float night = 0, clouds = 0;
        bool operator==(const Look&) const = default;
    };
    static Look lookOf(const RenderSettings& settings, const Light* sun);

    // What a camera's frame of sky depends on.
    struct View {
        const void* camera = nullptr;
        Mat4 invViewProjection{1};
        Vec3 cameraPosition{0};
        int width = 0, height = 0;
        Look look;
        bool operator==(const View&) const = default;
    };

    // What to do with this frame's sky.
    struct Step {
        bool copy = false;  // the cache holds this view: copy from it
        int fillBand = -1;  // else draw directly, and this band into the cache (-1: none)
    };
    // Plain bookkeeping, no GL: a new view starts over, an unchanged one
    // fills the next band, and once all are filled it copies.
    Step advance(const View& view);
    // Rows [first, first + count) of a band, bottom up.
    static void bandRows(int band, int height, int& first, int& count);

    // GL side. Binds the cache's framebuffer for drawing `band` (viewport
    // and scissor set); false if it cannot be made.
    bool bindForFill(int band, uint64_t context);
    unsigned texture() const { return texture_; }
    unsigned framebuffer() const { return framebuffer_; }
    void release();
    // Drops the names without GL calls (their context is gone).
    void forget();

private:
    View view_;
    int filled_ = 0;
    unsigned texture_ = 0, framebuffer_ = 0;
    int texWidth_ = 0, texHeight_ = 0;
    uint64_t context_ = 0;
    bool failed_ = false;
};

}  // namespace eng
