#pragma once
// The desktop window: SDL2 with an OpenGL ES 3.0 context. The left mouse
// button is touch 0, fingers are touches 1..n, keys go to the input as SDL
// key codes; toasts show in the title bar for a few seconds; vibration uses
// a haptic device when there is one.
#include <SDL2/SDL.h>

#include <chrono>
#include <map>
#include <string>

#include "engine/core/Frontend.h"
#include "engine/core/Math.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/PresentPacing.h"

namespace eng {

class SdlWindow : public Frontend {
public:
    SdlWindow() = default;
    ~SdlWindow() override;

    bool open(const FrontendOptions& options) override;
    bool pumpEvents() override;
    void render() override;
    float pace() override;
    bool screenshot(const std::string& pngPath) override;

private:
    void close();
    void updateSize();
    Vec2 mousePixels(int x, int y) const;
    int fingerSlot(SDL_FingerID id);
    void showToast(const std::string& text);
    void vibrate();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_Haptic* haptic_ = nullptr;
    GLRenderer renderer_;
    PresentPacing presenting_;
    int width_ = 0, height_ = 0;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    std::string title_;
    std::string toast_;
    std::string shownTitle_;
    std::chrono::steady_clock::time_point toastUntil_{};
    std::chrono::steady_clock::time_point lastPace_{};
    bool sdlStarted_ = false;
};

}  // namespace eng
