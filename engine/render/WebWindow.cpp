#include "engine/render/WebWindow.h"

#include <GLES3/gl3.h>
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>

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

// The drawing-buffer budget the page's address asks for (?pixels=N), or 0.
EM_JS(double, marksman_asked_pixel_budget, (), {
    var n = Number(new URLSearchParams(location.search).get('pixels'));
    return n > 0 && isFinite(n) ? n : 0;
});

// Fingers and the left mouse button, at the fractional page pixels the
// browser reports (emscripten's own touch events round them to whole pixels,
// a third of a phone's pixel). Each goes to marksman_web_pointer(kind, id, x, y):
// kind 0 press, 1 move, 2 release; id -1 is the mouse.
EM_JS(void, marksman_listen_pointers, (), {
    var canvas = Module.canvas;
    var send = function(kind, id, x, y) {
        var r = canvas.getBoundingClientRect();
        Module._marksman_web_pointer(kind, id, x - r.left, y - r.top);
    };
    var touches = function(kind) {
        return function(e) {
            e.preventDefault();  // no mouse events made up from the fingers, no page scrolling
            for (var i = 0; i < e.changedTouches.length; ++i) {
                var t = e.changedTouches[i];
                send(kind, t.identifier, t.clientX, t.clientY);
            }
        };
    };
    var down = false;
    var handlers = [
        [canvas, 'touchstart', touches(0)], [canvas, 'touchmove', touches(1)],
        [canvas, 'touchend', touches(2)], [canvas, 'touchcancel', touches(2)],
        [canvas, 'mousedown', function(e) {
            if (e.button !== 0) return;
            down = true;
            send(0, -1, e.clientX, e.clientY);
            e.preventDefault();
        }],
        // Moves and the release count wherever the pointer is, as with a captured mouse.
        [window, 'mousemove', function(e) { if (down) send(1, -1, e.clientX, e.clientY); }],
        [window, 'mouseup', function(e) {
            if (e.button !== 0 || !down) return;
            down = false;
            send(2, -1, e.clientX, e.clientY);
        }],
        [window, 'blur', function() { down = false; }]
    ];
    handlers.forEach(function(h) { h[0].addEventListener(h[1], h[2], { passive: false }); });
    Module.marksmanUnlistenPointers = function() {
        handlers.forEach(function(h) { h[0].removeEventListener(h[1], h[2], { passive: false }); });
    };
});

EM_JS(void, marksman_unlisten_pointers, (), {
    if (Module.marksmanUnlistenPointers) Module.marksmanUnlistenPointers();
    Module.marksmanUnlistenPointers = null;
});

namespace eng {

namespace {
constexpr const char* kCanvas = "#canvas";
// A frame that took longer than this (a hidden tab, a stall) counts as this long.
constexpr float kMaxRealFrame = 0.25f;

const bool kRegistered = registerWindowFrontend([] { return std::make_unique<WebWindow>(); });

// The open window the page's pointer listeners talk to.
WebWindow* listening = nullptr;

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
    if (double asked = marksman_asked_pixel_budget(); asked > 0) budget_ = asked;
    updateSize();
    listening = this;
    marksman_listen_pointers();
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
    if (listening == this) {
        marksman_unlisten_pointers();
        listening = nullptr;
    }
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
    // Drawn at the screen's own pixels where the budget allows, so text stays sharp on a phone.
    double ratio = backingRatio(cssWidth_, cssHeight_, emscripten_get_device_pixel_ratio(), budget_);
    int pw = std::max(1, int(cssWidth_ * ratio + 0.5)), ph = std::max(1, int(cssHeight_ * ratio + 0.5));
    if (pw != width_ || ph != height_) {
        emscripten_set_canvas_element_size(kCanvas, pw, ph);
        width_ = pw;
        height_ = ph;
        Screen::setSize(width_, height_);
    }
}

double WebWindow::backingRatio(double cssWidth, double cssHeight, double deviceRatio, double budget) {
    const double area = std::max(1.0, cssWidth * cssHeight);
    const double ratio = deviceRatio > 0 ? deviceRatio : 1.0;
    if (area * ratio * ratio <= budget) return ratio;
    return std::max(std::min(1.0, ratio), std::sqrt(budget / area));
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

void WebWindow::touch(Pointer kind, int slot, Vec2 at) {
    switch (kind) {
        case Pointer::press: Input::pressTouch(slot, at); break;
        case Pointer::move: Input::moveTouch(slot, at); break;
        case Pointer::release:
            // A finger that lifts moved there first: the release happens where it left.
            Input::moveTouch(slot, at);
            Input::releaseTouch(slot);
            break;
    }
}

void WebWindow::pointer(Pointer kind, int id, double cssX, double cssY) {
    if (kind == Pointer::press) updateSize();
    const Vec2 at = canvasPixels(cssX, cssY);
    if (id < 0) {
        // The mouse is touch 0 while its left button is down.
        if (kind != Pointer::press && !mouseDown_) return;
        mouseDown_ = kind != Pointer::release;
        touch(kind, 0, at);
        return;
    }
    if (kind == Pointer::press) {
        touch(kind, fingerSlot(id), at);
        return;
    }
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    touch(kind, it->second, at);
    if (kind == Pointer::release) fingers_.erase(it);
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

extern "C" EMSCRIPTEN_KEEPALIVE void marksman_web_pointer(int kind, int id, double x, double y) {
    if (eng::listening && kind >= 0 && kind <= 2)
        eng::listening->pointer(static_cast<eng::WebWindow::Pointer>(kind), id, x, y);
}
