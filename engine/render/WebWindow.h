#pragma once
// The page's window: a WebGL2 context on the page's canvas (the renderer's
// OpenGL ES 3.0 maps onto it), sized to the canvas at the device pixel ratio.
// Fingers become touches 1..n, the left mouse button touch 0; keys go to the
// input with the desktop's key codes. Toasts show in the page; vibration uses
// the browser's. The page's own frame callback drives it (app/WebMain.cpp).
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

private:
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL onBlur(int type, const EmscriptenFocusEvent* e, void* self);

    void close();
    void updateSize();
    Vec2 canvasPixels(double cssX, double cssY) const;
    int fingerSlot(int id);
    void releaseAll();

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    GLRenderer renderer_;
    int width_ = 0, height_ = 0;
    double cssWidth_ = 1, cssHeight_ = 1;
    bool mouseDown_ = false;
    std::map<int, int> fingers_;  // browser touch identifier -> touch id
    double lastPace_ = 0;
};

}  // namespace eng
