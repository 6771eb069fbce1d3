/*
 * Bakes a Look of the sky into six cube faces, one for each update call that finds work to do. A
 * call first settles whether the GL names, the failure flag and the count of finished faces still
 * hold for this context and look, and then draws. It answers true from the call that draws the
 * sixth face on, and a changed look starts again at face 0.
 */
#include "engine/render/SkyCube.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldShaders.h"

namespace eng {

namespace {

// The direction under each face's pixel (x, y across the face, -1..1) is
// faceX * x + faceY * y + faceZ, as cube map lookups pick texels.
struct Face {
    Vec3 x, y, z;
};
// The order is that of GL's face enums, because update uses one index for both. In the first row x
// = 1, y = 0 gives the direction (1, 0, -1).
const Face kFaces[6] = {
    {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}},   // +X
    {{0, 0, 1}, {0, -1, 0}, {-1, 0, 0}},   // -X
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},     // +Y
    {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}},   // -Y
    {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}},    // +Z
    {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  // -Z
};

}  // namespace

SkyCube::Look SkyCube::lookOf(const RenderSettings& rs, const Light* sun) {
    auto rgb = [](const Color& c) { return Vec3(c.r, c.g, c.b); };
    Look l;
    l.key = WorldShaders::skyKey(rs);
    l.top = rgb(rs.skyTopColor);
    l.bottom = rgb(rs.skyBottomColor);
    l.sunDir = sun ? -sun->direction() : Vec3(0, 1, 0);
    l.sunColor = sun ? rgb(sun->color) : Vec3(1);
    l.moonDir = math::safeNormalize(rs.moonDirection);
    l.night = WorldShaders::nightOf(rs);
    // Clamped before looks are compared, so settings of 1.5 and 2 make equal looks and cause no
    // new bake.
    l.clouds = std::clamp(rs.skyClouds, 0.0f, 1.0f);
    return l;
}

bool SkyCube::update(const Look& look, WorldShaders& shaders, uint64_t context) {
    // The old names are dropped without deleting them: in the new context the same numbers could
    // belong to other objects.
    if (context != context_) {
        texture_ = framebuffer_ = 0;  // names of a closed context
        context_ = context;
        facesDone_ = 0;
        failed_ = false;
    }
    // A failure sticks until the context changes or release runs, so it is not retried and logged
    // every frame.
    if (failed_) return false;
    if (texture_ && facesDone_ == 6 && baked_ == look) return true;
    if (!(baking_ == look)) {
        baking_ = look;
        facesDone_ = 0;
    }
    ShaderProgram* bake = shaders.sky(look.key | WorldShaders::kSkyBake);
    if (!bake) {
        failed_ = true;
        return false;
    }
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_CUBE_MAP, texture_);
        for (int f = 0; f < 6; ++f)
            glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0, GL_RGBA8, kFaceSize, kFaceSize, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter wants mipmaps, and with level 0 alone the texture would
        // count as incomplete.
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        glGenFramebuffers(1, &framebuffer_);
    }
    // The index is 0 to 5 here: six finished faces mean baked_ equals baking_, so the same look
    // has returned above and another has reset the count.
    const Face& face = kFaces[facesDone_];
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + facesDone_),
                           texture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Debug::logWarning("Renderer: the sky cannot be baked into a cube map; drawn per pixel");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        failed_ = true;
        return false;
    }
    glViewport(0, 0, kFaceSize, kFaceSize);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    bake->use();
    bake->set("uFaceX", face.x);
    bake->set("uFaceY", face.y);
    bake->set("uFaceZ", face.z);
    bake->set("uCameraPos", Vec3(0));
    bake->set("uTop", look.top);
    bake->set("uBottom", look.bottom);
    bake->set("uSunDir", look.sunDir);
    bake->set("uSunColor", look.sunColor);
    bake->set("uMoonDir", look.moonDir);
    bake->set("uNight", look.night);
    bake->set("uClouds", look.clouds);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Of the switches turned off above, just the depth test comes back on; the viewport also stays
    // at the face size.
    glEnable(GL_DEPTH_TEST);
    if (++facesDone_ < 6) return false;
    baked_ = look;
    return true;
}

void SkyCube::release() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    texture_ = framebuffer_ = 0;
    facesDone_ = 0;
    failed_ = false;
}

}  // namespace eng
