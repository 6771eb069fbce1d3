#include "engine/render/WebWindow.h"

#include <GLES3/gl3.h>
#include <emscripten.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"

EM_JS(void, marksman_show_toast, (const char* text), {
    if (typeof Module.marksmanToast === "function") Module.marksmanToast(UTF8ToString(text));
});

EM_JS(void, marksman_vibrate, (), {
    if (navigator.vibrate) navigator.vibrate(80);
});

namespace eng {

namespace {
constexpr const char* kCanvas = "#canvas";
// A frame that took longer than this (a hidden tab, a stall) counts as this long.
constexpr float kMaxRealFrame = 0.25f;

const bool kRegistered = registerWindowFrontend([] { return std::make_unique<WebWindow>(); });

// The desktop's key codes: ASCII for printable keys, SDL's for the rest.
int keyCode(const EmscriptenKeyboardEvent& e) {
    std::string key = e.key;
    if (key.size() == 1) return std::tolower(static_cast<unsigned char>(key[0]));
    static const std::map<std::string, int> named = {
        {"Backspace", Key::Backspace}, {"Tab", Key::Tab},     {"Enter", Key::Return}, {"Escape", Key::Escape},
        {"F1", Key::F1},               {"F2", Key::F2},       {"F3", Key::F3},        {"F4", Key::F4},
        {"F5", Key::F5},               {"ArrowRight", Key::Right}, {"ArrowLeft", Key::Left},
        {"ArrowDown", Key::Down},      {"ArrowUp", Key::Up}};
    auto it = named.find(key);
    return it == named.end() ? 0 : it->second;
}
}  // namespace

WebWindow::~WebWindow() { close(); }

bool WebWindow::open(const FrontendOptions&) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    a.depth = EM_TRUE;
    a.stencil = EM_FALSE;
    a.antialias = EM_FALSE;
    a.alpha = EM_FALSE;
    context_ = emscripten_webgl_create_context(kCanvas, &a);
    if (context_ <= 0 || emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
        Debug::logError("Window: the browser gives no WebGL2 context");
        context_ = 0;
        return false;
    }
    Debug::log(std::string("Window: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
               reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    if (!renderer_.init()) {
        close();
        return false;
    }
    updateSize();
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
    // Moves and the release count wherever the pointer is, as with a captured mouse.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onBlur);
    Platform::hooks().toast = [](const std::string& text) { marksman_show_toast(text.c_str()); };
    Platform::hooks().vibrate = [] { marksman_vibrate(); };
    lastPace_ = emscripten_get_now();
    return true;
}

void WebWindow::close() {
    Platform::hooks().toast = nullptr;
    Platform::hooks().vibrate = nullptr;
    if (!context_) return;
    emscripten_html5_remove_all_event_listeners();
    renderer_.shutdown();
    emscripten_webgl_destroy_context(context_);
    context_ = 0;
}

void WebWindow::updateSize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    cssWidth_ = std::max(1.0, w);
    cssHeight_ = std::max(1.0, h);
    // Drawn at the screen's own pixels, so text stays sharp on a phone.
    double ratio = emscripten_get_device_pixel_ratio();
    int pw = std::max(1, int(cssWidth_ * ratio + 0.5)), ph = std::max(1, int(cssHeight_ * ratio + 0.5));
    if (pw != width_ || ph != height_) {
        emscripten_set_canvas_element_size(kCanvas, pw, ph);
        width_ = pw;
        height_ = ph;
        Screen::setSize(width_, height_);
    }
}

Vec2 WebWindow::canvasPixels(double x, double y) const {
    return {float(x * width_ / cssWidth_), float(height_) - float(y * height_ / cssHeight_)};
}

int WebWindow::fingerSlot(int id) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    // The lowest free id from 1: touch 0 is the mouse.
    int slot = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [slot](const auto& f) { return f.second == slot; })) ++slot;
    fingers_[id] = slot;
    return slot;
}

void WebWindow::releaseAll() {
    for (const auto& [id, slot] : fingers_) Input::releaseTouch(slot);
    fingers_.clear();
    if (mouseDown_) Input::releaseTouch(0);
    mouseDown_ = false;
}

EM_BOOL WebWindow::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* w = static_cast<WebWindow*>(self);
    w->updateSize();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        Vec2 at = w->canvasPixels(t.targetX, t.targetY);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: Input::pressTouch(w->fingerSlot(int(t.identifier)), at); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                if (w->fingers_.count(int(t.identifier))) Input::moveTouch(w->fingers_[int(t.identifier)], at);
                break;
            default:
                if (w->fingers_.count(int(t.identifier))) {
                    // A finger that lifts moved there first: the release happens where it left.
                    Input::moveTouch(w->fingers_[int(t.identifier)], at);
                    Input::releaseTouch(w->fingers_[int(t.identifier)]);
                    w->fingers_.erase(int(t.identifier));
                }
                break;
        }
    }
    return EM_TRUE;  // no mouse events made up from the fingers, no page scrolling
}

EM_BOOL WebWindow::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* w = static_cast<WebWindow*>(self);
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    Vec2 at = w->canvasPixels(e->targetX, e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            w->updateSize();
            Input::pressTouch(0, w->canvasPixels(e->targetX, e->targetY));
            w->mouseDown_ = true;
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (!w->mouseDown_) return EM_FALSE;
            Input::moveTouch(0, at);
            return EM_TRUE;
        default:
            if (!w->mouseDown_) return EM_FALSE;
            Input::releaseTouch(0);
            w->mouseDown_ = false;
            return EM_TRUE;
    }
}

EM_BOOL WebWindow::onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    int code = keyCode(*e);
    if (!code) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        if (!e->repeat) Input::pressKey(code);
    } else {
        Input::releaseKey(code);
    }
    return EM_TRUE;
}

EM_BOOL WebWindow::onBlur(int, const EmscriptenFocusEvent*, void* self) {
    // A finger or button held while the page lost focus will never be seen lifting.
    static_cast<WebWindow*>(self)->releaseAll();
    return EM_FALSE;
}

bool WebWindow::pumpEvents() {
    // The browser delivers events between frames; only the size is polled.
    if (!context_) return false;
    updateSize();
    return true;
}

void WebWindow::render() {
    if (!context_) return;
    renderer_.drawFrame(width_, height_);
}

float WebWindow::pace() {
    // The browser paces frames to the display; only the real time is measured.
    double now = emscripten_get_now();
    float dt = float((now - lastPace_) / 1000.0);
    lastPace_ = now;
    return std::clamp(dt, 1e-4f, kMaxRealFrame);
}

bool WebWindow::screenshot(const std::string& path) {
    Debug::log("Window: the page cannot write " + path + "; capture the page instead");
    return false;
}

}  // namespace eng
