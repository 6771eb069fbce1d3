/*
 * Keeps the sky in a texture that is filled one band at a time while the view stays the same.
 * advance() says whether the texture is ready, which band to fill next, or neither; bindForFill()
 * then directs drawing to that band, and the drawing itself is left to the caller. A framebuffer
 * failure turns the cache off until release() or forget().
 */
#include "engine/render/SkyCache.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldShaders.h"

namespace eng {

namespace {
bool hasExtension(const char* name) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    // Whole names are compared, so a longer name that merely contains this one does not match.
    for (GLint i = 0; i < n; ++i)
        if (const GLubyte* e = glGetStringi(GL_EXTENSIONS, GLuint(i)); e && std::strcmp(reinterpret_cast<const char*>(e), name) == 0)
            return true;
    return false;
}
}  // namespace

// Collects what the sky is drawn from. The sun may be null: the direction is then straight up and
// the colour white.
SkyCache::Look SkyCache::lookOf(const RenderSettings& rs, const Light* sun) {
    auto rgb = [](const Color& c) { return Vec3(c.r, c.g, c.b); };
    Look l;
    l.key = WorldShaders::skyKey(rs);
    l.top = rgb(rs.skyTopColor);
    l.bottom = rgb(rs.skyBottomColor);
    l.sunDir = sun ? -sun->direction() : Vec3(0, 1, 0);
    l.sunColor = sun ? rgb(sun->color) : Vec3(1);
    l.moonDir = math::safeNormalize(rs.moonDirection);
    l.night = WorldShaders::nightOf(rs);
    l.clouds = std::clamp(rs.skyClouds, 0.0f, 1.0f);
    return l;
}

// The first call with a new view only records it; the following calls hand out bands 0, 1 and so
// on up to kBands - 1, and after that the texture is reported ready. A band counts as filled once
// handed out, so the caller must draw it before relying on the texture.
SkyCache::Step SkyCache::advance(const View& view) {
    if (failed_ || view.width <= 0 || view.height <= 0) return {};
    if (!(view == view_)) {
        // A moving camera pays nothing extra: filling starts once it stops.
        view_ = view;
        filled_ = -1;
        return {};
    }
    if (filled_ >= kBands) return {true, -1};
    filled_ = std::max(filled_, 0);
    return {false, filled_++};
}

// Multiplying before dividing makes each band start where the previous one ends, even when the
// height does not divide evenly. For 10 rows in 4 bands the counts would be 2, 3, 2 and 3.
void SkyCache::bandRows(int band, int height, int& first, int& count) {
    first = height * band / kBands;
    count = height * (band + 1) / kBands - first;
}

// On success the framebuffer stays bound with the scissor test on, so the caller must restore
// both. On failure the default framebuffer is bound again.
bool SkyCache::bindForFill(int band, uint64_t context) {
    if (context != context_) {
        texture_ = framebuffer_ = 0;  // names of a closed context
        texWidth_ = texHeight_ = 0;
        context_ = context;
    }
    const int w = view_.width, h = view_.height;
    if (!texture_) {
        glGenTextures(1, &texture_);
        glGenFramebuffers(1, &framebuffer_);
    }
    // Also true for a new texture, whose recorded size is still 0.
    if (w != texWidth_ || h != texHeight_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        // In the window's own byte order where GL offers it: software GL
        // copies such a texture onto the window as plain bytes, any other
        // through a shaded quad.
        if (hasExtension("GL_EXT_texture_format_BGRA8888"))
            glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, w, h, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, and without them the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        texWidth_ = w;
        texHeight_ = h;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Debug::logWarning("Renderer: the sky cannot be kept in a texture; drawn every frame");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        failed_ = true;
        filled_ = -1;
        return false;
    }
    int first = 0, count = 0;
    bandRows(band, h, first, count);
    // The viewport covers the full picture and only the scissor narrows it, so each band lands
    // exactly where a whole-sky draw would put it.
    glViewport(0, 0, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, first, w, count);
    return true;
}

// Deletes GL objects, so their context must be current.
void SkyCache::release() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    forget();
}

// Drops the names without deleting them, which suits a context that is already gone, and lets a
// failed cache try again.
void SkyCache::forget() {
    texture_ = framebuffer_ = 0;
    texWidth_ = texHeight_ = 0;
    view_ = View{};
    filled_ = -1;
    failed_ = false;
}

}  // namespace eng
