#pragma once
// The slowly varying part of the sky (gradient, glows of the sun and moon,
// clouds) baked into a cube map, so a frame reads it with one lookup per
// pixel instead of working out the clouds' noise; the sharp parts (discs,
// stars) stay per pixel. Baked again whenever what the sky looks like
// changes, one face a frame so no frame stalls; until all six faces hold the
// current look the sky is drawn wholly per pixel. Needs a current GL context.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

class Light;
struct RenderSettings;
class WorldShaders;

class SkyCube {
public:
    static constexpr int kFaceSize = 1024;

    // Everything the baked terms depend on.
    struct Look {
        int key = 0;  // the sky variant's day/night/clouds bits
        Vec3 top{0}, bottom{0}, sunDir{0}, sunColor{0}, moonDir{0};
        float night = 0, clouds = 0;
        bool operator==(const Look&) const = default;
    };
    // The sky these settings and this sun (or none) make.
    static Look lookOf(const RenderSettings& settings, const Light* sun);

    // Bakes the next face if the cube does not hold `look` yet (restoring
    // the framebuffer binding to 0); true when all six faces hold it.
    bool update(const Look& look, WorldShaders& shaders, uint64_t context);
    unsigned texture() const { return texture_; }
    void release();

    // Whether a camera spanning this many pixels per radian across its
    // centre sees the faces magnified at most twice: narrower views (the
    // scope) draw the sky per pixel.
    static bool sharpEnough(float pixelsPerRadian) { return pixelsPerRadian <= float(kFaceSize); }

private:
    unsigned texture_ = 0, framebuffer_ = 0;
    uint64_t context_ = 0;
    Look baked_{}, baking_{};
    int facesDone_ = 0;  // of baking_
    bool failed_ = false;
};

}  // namespace eng
