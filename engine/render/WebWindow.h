#pragma once
// The page's window: a WebGL2 context on the page's canvas (the renderer's
// OpenGL ES 3.0 maps onto it), drawn at the device pixel ratio while that
// stays within a phone-class pixel budget, and at a lower ratio past it (the
// canvas keeps its size on the page; the browser scales the picture up).
// Fingers become touches 1..n, the left mouse button touch 0, at fractional
// positions; keys go to the input with the desktop's key codes. Toasts show
// in the page; vibration uses the browser's. The page's own frame callback
// drives it (app/WebMain.cpp).
#include <emscripten/html5.h>

#include <map>
#include <string>

#include "engine/core/Frontend.h"
#include "engine/core/Math.h"
#include "engine/render/GLRenderer.h"

namespace eng {

class WebWindow : public Frontend {
public:
    WebWindow() = default;
    ~WebWindow() override;

    bool open(const FrontendOptions& options) override;
    bool pumpEvents() override;
    void render() override;
    float pace() override;
    // The page has no file to write to.
    bool screenshot(const std::string& pngPath) override;

    // Drawing-buffer pixels for a canvas of `cssWidth` x `cssHeight` page
    // pixels at `deviceRatio`: the device's pixels while they stay within
    // `budget`, else the ratio that fits it, but never below one buffer pixel
    // per page pixel (or the device's own ratio, where that is lower).
    static double backingRatio(double cssWidth, double cssHeight, double deviceRatio, double budget);
    // The budget a page asks for (its `pixels` query), else kPixelBudget.
    static constexpr double kPixelBudget = 1.0e6;

    // A pointer from the page's listeners: a finger (id from 0) or the mouse
    // (id -1), at page pixels from the canvas's top-left corner.
    enum class Pointer { press = 0, move = 1, release = 2 };
    void pointer(Pointer kind, int id, double cssX, double cssY);

private:
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL onBlur(int type, const EmscriptenFocusEvent* e, void* self);

    void close();
    void updateSize();
    Vec2 canvasPixels(double cssX, double cssY) const;
    int fingerSlot(int id);
    void touch(Pointer kind, int slot, Vec2 at);
    void releaseAll();

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    GLRenderer renderer_;
    int width_ = 0, height_ = 0;
    double cssWidth_ = 1, cssHeight_ = 1;
    double budget_ = kPixelBudget;
    bool mouseDown_ = false;
    std::map<int, int> fingers_;  // browser touch identifier -> touch id
    double lastPace_ = 0;
};

}  // namespace eng
