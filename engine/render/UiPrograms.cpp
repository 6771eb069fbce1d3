/*
 * Compiles one shader source pair into three programs and switches between them as UI pieces are
 * drawn. After build, begin opens a run by storing the screen size and depth and marking the
 * programs stale. Each use then binds a program if it is not current and sends those values the
 * first time the run needs it.
 */
#include "engine/render/UiPrograms.h"

#include <string>

namespace eng {

namespace {

// Pixels map to clip space with y upwards: on an 800 x 600 screen (0, 0) becomes (-1, -1) and
// (400, 300) the centre.
const char* kVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform float uDepth;
#if TEXTURED
out vec2 vUv;
#endif
out vec4 vColor;
void main() {
#if TEXTURED
    vUv = aUv;
#endif
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, uDepth, 1.0);
}
)";

// GLYPHS is tested first because the glyph variant defines TEXTURED as 1 too, which it needs for
// vUv and uTex.
const char* kFs = R"(
precision mediump float;
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
in vec4 vColor;
out vec4 fragColor;
void main() {
#if GLYPHS
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).a);
#elif TEXTURED
    fragColor = vColor * texture(uTex, vUv);
#else
    fragColor = vColor;
#endif
}
)";

}  // namespace

bool UiPrograms::build() {
    struct Variant {
        const char* label;
        bool textured, glyphs;
    };
    // Rows follow the order of enum Program, whose values index programs_ in use.
    const Variant variants[kPrograms] = {{"ui colour", false, false}, {"ui textured", true, false},
                                         {"ui glyphs", true, true}};
    for (int i = 0; i < kPrograms; ++i) {
        const std::string head = std::string("#version 300 es\n#define TEXTURED ") +
                                 (variants[i].textured ? "1" : "0") + "\n#define GLYPHS " +
                                 (variants[i].glyphs ? "1" : "0") + "\n";
        Entry& e = programs_[i];
        if (!e.program.build(variants[i].label, head + kVs, head + kFs)) return false;
        e.screen = e.program.uniform("uScreen");
        e.depth = e.program.uniform("uDepth");
        e.tex = e.program.uniform("uTex");
    }
    current_ = -1;
    return true;
}

void UiPrograms::release() {
    for (Entry& e : programs_) e.program.release();
    current_ = -1;
}

void UiPrograms::begin(const Vec2& screen, float depth) {
    screen_ = screen;
    depth_ = depth;
    for (Entry& e : programs_) e.fresh = false;
    // Forgetting the current program makes the run's first use bind again, whatever was bound in
    // between.
    current_ = -1;
}

void UiPrograms::use(Draw2DTrimmer::Pass pass) {
    using P = Draw2DTrimmer::Pass;
    const int which = pass == P::Colour || pass == P::ColourOpaque ? PlainColour : pass == P::Glyph ? Glyphs : Textured;
    Entry& e = programs_[which];
    if (which != current_) {
        e.program.use();
        current_ = which;
    }
    // GL keeps uniform values in each program, so the passes Colour, Glyph, Colour bind three
    // times but set uniforms only twice.
    if (e.fresh) return;
    e.program.set(e.screen, screen_);
    e.program.set(e.depth, depth_);
    if (which != PlainColour) e.program.set(e.tex, 0);
    e.fresh = true;
}

}  // namespace eng
