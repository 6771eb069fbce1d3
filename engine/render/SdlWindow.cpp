/*
 * Runs the SDL window, its GL context, the input events and the frame timing. render() draws and
 * flushes a frame but does not show it; the swap happens in pace() when there is time left, or
 * else at the start of the next render(), and presenting_ remembers whether one is still owed.
 * Touches are passed on in drawable pixels with y pointing up, so width_ and height_ serve input
 * as well as drawing and must follow each resize. open() builds everything up, and close() also
 * copes with a window that was only partly opened.
 */
#include "engine/render/SdlWindow.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/PngWriter.h"

namespace eng {

namespace {
constexpr auto kToastTime = std::chrono::milliseconds(2500);
// A frame that took longer than this (a stall, a dragged window) counts as this long.
constexpr float kMaxRealFrame = 0.25f;

// Runs during static initialisation; the constant exists for the side effect of registering the
// factory.
const bool kRegistered = registerWindowFrontend([] { return std::make_unique<SdlWindow>(); });
}  // namespace

SdlWindow::~SdlWindow() { close(); }

bool SdlWindow::open(const FrontendOptions& o) {
    // On X11 SDL makes the GLES context through GLX where GLX offers one (and
    // through EGL where not). Mesa's software GLX shows a frame through shared
    // memory; its EGL sends every frame's pixels down the X socket, which cost
    // an empty frame three quarters of its time. SDL_VIDEO_X11_FORCE_EGL=1 in
    // the environment still picks EGL.
    // Fingers and the mouse are told apart by us, not synthesised into each other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::logError(std::string("Window: SDL cannot start: ") + SDL_GetError());
        return false;
    }
    // Recorded at once so that close() on the failure paths below also shuts SDL down.
    sdlStarted_ = true;
    // SDL applies these attributes only to windows and contexts created afterwards, so they must
    // precede SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    title_ = o.title;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Debug::logError(std::string("Window: cannot create the window: ") + SDL_GetError());
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
        Debug::logError(std::string("Window: no OpenGL ES 3.0 context: ") + SDL_GetError());
        close();
        return false;
    }
    SDL_GL_SetSwapInterval(0);  // pace() keeps the frame rate
    Debug::log(std::string("Window: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
               reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    // Needs the context made current above.
    if (!renderer_.init()) {
        close();
        return false;
    }
    // With high DPI the drawable can be larger than the size asked for, so the real size is read
    // before the first frame.
    updateSize();

    // Vibration is optional: on a failure here haptic_ stays null, vibrate() does nothing and
    // open() still succeeds.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
        haptic_ = SDL_HapticOpen(0);
        if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
            SDL_HapticClose(haptic_);
            haptic_ = nullptr;
        }
    }
    // Both hooks capture this, which is why close() clears them before tearing anything down.
    Platform::hooks().toast = [this](const std::string& text) { showToast(text); };
    Platform::hooks().vibrate = [this] { vibrate(); };
    // Without this the first pace() would measure from the clock's epoch.
    lastPace_ = std::chrono::steady_clock::now();
    return true;
}

// Each handle is checked and then cleared, so a second call, such as the destructor's after a
// failed open(), does nothing more. The renderer frees its GL objects while the context still
// exists; the context goes before the window, and SDL itself last.
void SdlWindow::close() {
    Platform::hooks().toast = nullptr;
    Platform::hooks().vibrate = nullptr;
    presenting_.drop();
    if (context_) {
        renderer_.shutdown();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (haptic_) SDL_HapticClose(haptic_);
    haptic_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
}

void SdlWindow::updateSize() {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    Screen::setSize(width_, height_);
}

// Converts window units with y down to drawable pixels with y up. In an 800 by 600 window with a
// 1600 by 1200 drawable, (100, 50) becomes (200, 1100). The max() guards against dividing by a
// zero size.
Vec2 SdlWindow::mousePixels(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = float(width_) / float(std::max(1, ww)), sy = float(height_) / float(std::max(1, wh));
    return {float(x) * sx, float(height_) - float(y) * sy};
}

// Returns the finger's touch id, assigning one on first sight. Ids of lifted fingers are reused:
// with 1 and 3 held, a new finger gets 2.
int SdlWindow::fingerSlot(SDL_FingerID id) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    // The lowest free id from 1: touch 0 is the mouse.
    int slot = 1;
    for (bool taken = true; taken; ++slot) {
        taken = std::any_of(fingers_.begin(), fingers_.end(), [slot](const auto& f) { return f.second == slot; });
        // Leaves before the loop's ++slot, so slot keeps the free number.
        if (!taken) break;
    }
    fingers_[id] = slot;
    return slot;
}

// Drains the whole queue even after a quit event. Returns false once the window is gone or a quit
// was asked for.
bool SdlWindow::pumpEvents() {
    if (!window_) return false;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateSize();
                // The button's release may never arrive once focus is gone, so touch 0 would stay
                // pressed. Clearing mouseDown_ also makes a late button-up harmless, as that case
                // checks it.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                    Input::releaseTouch(0);
                    mouseDown_ = false;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    Input::pressTouch(0, mousePixels(e.button.x, e.button.y));
                    mouseDown_ = true;
                }
                break;
            case SDL_MOUSEMOTION:
                // Motion without the button held is not a touch and is dropped.
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::moveTouch(0, mousePixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    Input::releaseTouch(0);
                    mouseDown_ = false;
                }
                break;
            case SDL_FINGERDOWN:
                // SDL gives finger positions as fractions of the window with y down: (0.25, 0.1)
                // in an 800 by 600 drawable becomes (200, 540).
                Input::pressTouch(fingerSlot(e.tfinger.fingerId),
                                  {e.tfinger.x * float(width_), (1 - e.tfinger.y) * float(height_)});
                break;
            case SDL_FINGERMOTION:
                // The check matters: operator[] would insert an unknown finger with slot 0, which
                // is the mouse's touch.
                if (fingers_.count(e.tfinger.fingerId))
                    Input::moveTouch(fingers_[e.tfinger.fingerId],
                                     {e.tfinger.x * float(width_), (1 - e.tfinger.y) * float(height_)});
                break;
            case SDL_FINGERUP:
                if (fingers_.count(e.tfinger.fingerId)) {
                    Input::releaseTouch(fingers_[e.tfinger.fingerId]);
                    // Frees the slot for the next finger.
                    fingers_.erase(e.tfinger.fingerId);
                }
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is dropped, so holding a key counts as one press.
                if (!e.key.repeat) Input::pressKey(int(e.key.keysym.sym));
                break;
            case SDL_KEYUP: Input::releaseKey(int(e.key.keysym.sym)); break;
            default: break;
        }
    }
    return open;
}

void SdlWindow::render() {
    if (!window_) return;
    std::string title = title_;
    if (std::chrono::steady_clock::now() < toastUntil_) title += "  |  " + toast_;
    // The title is sent to the window only when it changes; the first render after a toast expires
    // restores the plain one.
    if (title != shownTitle_) {
        SDL_SetWindowTitle(window_, title.c_str());
        shownTitle_ = title;
    }
    // Shows the previous frame if pace() has not already done so. It must come before drawFrame(),
    // which would draw over that frame in the back buffer.
    if (presenting_.beforeDrawing()) SDL_GL_SwapWindow(window_);
    renderer_.drawFrame(width_, height_);
    // The rasterizer starts on it now; the swap that waits for it comes later.
    glFlush();
    presenting_.drawn();
}

// Waits until the frame is due and returns the seconds since the last call. At 60 fps a frame is
// due 16.7 ms after lastPace_: if 10 ms have passed, the frame is swapped and the remaining time
// slept; if 20 ms have passed, it neither swaps nor sleeps and returns 0.02.
float SdlWindow::pace() {
    using clock = std::chrono::steady_clock;
    int fps = Time::targetFrameRate();
    if (fps > 0) {
        auto due = lastPace_ + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
        if (presenting_.beforeSleep(std::chrono::duration<double>(due - clock::now()).count()))
            SDL_GL_SwapWindow(window_);
        // The clock is read again because the swap itself may have used up the time left.
        if (clock::now() < due) std::this_thread::sleep_until(due);
    }
    auto now = clock::now();
    float dt = std::chrono::duration<float>(now - lastPace_).count();
    // The next frame is timed from the actual wake-up, not from due, so a late frame is not made
    // up for by shorter ones.
    lastPace_ = now;
    // The result is never zero or negative, and the part of a stall beyond the limit is dropped,
    // not carried into later frames.
    return std::clamp(dt, 1e-4f, kMaxRealFrame);
}

bool SdlWindow::screenshot(const std::string& path) {
    if (!window_) return false;
    // The back buffer is undefined after a swap: draw the last frame again and read it.
    renderer_.drawFrame(width_, height_);
    glFinish();
    std::vector<uint8_t> px(size_t(width_) * size_t(height_) * 4);
    // Rows must lie back to back, since the flip below and PngWriter both count on width_ * 4
    // bytes per row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    if (glGetError() != GL_NO_ERROR) {
        Debug::log("Window: cannot read the frame for " + path);
        return false;
    }
    // GL rows run bottom first; PNG rows top first.
    const size_t row = size_t(width_) * 4;
    // Swaps each row of one half with its mirror. With 5 rows, 0 trades with 4 and 1 with 3, while
    // row 2 stays.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(px.begin() + long(size_t(y) * row), px.begin() + long(size_t(y + 1) * row),
                         px.begin() + long(size_t(height_ - 1 - y) * row));
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the picture, not the buffer's alpha
    return PngWriter::write(path, width_, height_, px);
}

// A new toast replaces the current one and restarts the time; it appears at the next render().
void SdlWindow::showToast(const std::string& text) {
    toast_ = text;
    toastUntil_ = std::chrono::steady_clock::now() + kToastTime;
}

void SdlWindow::vibrate() {
    // Half strength for 80 milliseconds.
    if (haptic_) SDL_HapticRumblePlay(haptic_, 0.5f, 80);
}

}  // namespace eng
