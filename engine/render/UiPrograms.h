#pragma once
// The UI's shaders, one per way of drawing a piece (Draw2DTrimmer::Pass):
// under software GL a shader that chooses at run time pays for every choice
// on every pixel, so each pass gets a program of its own that does only its
// part.
#include "engine/render/Draw2DTrimmer.h"
#include "engine/render/ShaderProgram.h"

namespace eng {

class UiPrograms {
public:
    // False with a log line; needs a current context.
    bool build();
    void release();
    // Starts a run of UI drawing into a surface of this many pixels, at
    // this depth (clip space: -1 is the near plane).
    void begin(const Vec2& screen, float depth);
    // Makes the program for `pass` current, its uniforms set for this run.
    void use(Draw2DTrimmer::Pass pass);

private:
    enum Program { PlainColour, Textured, Glyphs, kPrograms };
    struct Entry {
        ShaderProgram program;
        Uniform screen, depth, tex;
        bool fresh = false;  // set up for the current run
    };
    Entry programs_[kPrograms];
    Vec2 screen_{1, 1};
    float depth_ = 0;
    int current_ = -1;
};

}  // namespace eng
