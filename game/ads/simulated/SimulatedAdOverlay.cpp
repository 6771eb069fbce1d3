/*
 * Draws one simulated ad and decides when it ends. update() adds up real time and looks for taps,
 * lateUpdate() paints the panel from the same clock, and closing by time, tap or close() goes
 * through finish(). An overlay destroyed from outside reports through onDestroy() instead;
 * finished_ keeps the two from both calling onClosed.
 */
#include "game/ads/simulated/SimulatedAdOverlay.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"

ENG_COMPONENT(SimulatedAdOverlay) {}

namespace {

void rect(float x, float y, float w, float h, const eng::Color& c) {
    const eng::Vec2 corners[4] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
    eng::Draw2D::quad(corners, c);
}

eng::Color colourOf(SimulatedAdOverlay::Kind k) {
    using K = SimulatedAdOverlay::Kind;
    switch (k) {
    case K::Reward: return {0.85f, 0.55f, 0.1f, 1};
    case K::Interstitial: return {0.2f, 0.45f, 0.85f, 1};
    case K::FullScreen: return {0.55f, 0.2f, 0.75f, 1};
    case K::Banner: return {0.25f, 0.7f, 0.35f, 1};
    case K::Native: return {0.15f, 0.6f, 0.65f, 1};
    case K::Feed: return {0.8f, 0.3f, 0.35f, 1};
    case K::Icon: return {0.95f, 0.8f, 0.2f, 1};
    case K::QuitDialog: return {0.3f, 0.3f, 0.3f, 1};
    }
    return {1, 1, 1, 1};
}

}  // namespace

const char* SimulatedAdOverlay::kindName(Kind k) {
    switch (k) {
    case Kind::Reward: return "rewarded video";
    case Kind::Interstitial: return "interstitial";
    case Kind::FullScreen: return "full-screen video";
    case Kind::Banner: return "banner";
    case Kind::Native: return "native ad";
    case Kind::Feed: return "feed ad";
    case Kind::Icon: return "icon ad";
    case Kind::QuitDialog: return "quit dialog";
    }
    return "ad";
}

// On a 1280 x 720 screen the banner is {256, 0, 768, 100}: 15% of the height would be 108, so the
// cap of 100 applies. The default case covers the interstitial, native and feed panels.
eng::Vec4 SimulatedAdOverlay::panelRect() const {
    float w = float(eng::Screen::width()), h = float(eng::Screen::height());
    switch (kind) {
    case Kind::Reward:
    case Kind::FullScreen: return {0, 0, w, h};
    case Kind::Banner: return {w * 0.2f, 0, w * 0.6f, std::min(100.0f, h * 0.15f)};
    case Kind::Icon: return {w - 140, h - 140, 120, 120};
    case Kind::QuitDialog: return {w * 0.3f, h * 0.35f, w * 0.4f, h * 0.3f};
    default: return {w * 0.15f, h * 0.15f, w * 0.7f, h * 0.7f};
    }
}

void SimulatedAdOverlay::update() {
    if (finished_) return;
    // Ads run in real time: the game may be paused under them.
    elapsed_ += eng::Time::unscaledDeltaTime();
    // Checked before taps, so a tap in the frame where time runs out still counts as timed out. A
    // duration of 0 skips this.
    if (duration > 0 && elapsed_ >= duration) {
        finish(true);
        return;
    }
    if (!tapCloses || elapsed_ < closableAfter || !eng::Input::getMouseButtonDown(0)) return;
    // The first accepted tap only sets clicked_; the next one falls through to finish().
    if (missTouch && !clicked_) {
        clicked_ = true;
        eng::Debug::log(std::string("simulated SDK: ") + kindName(kind) + " clicked");
        return;
    }
    finish(false);
}

void SimulatedAdOverlay::lateUpdate() {
    if (finished_) return;
    float w = float(eng::Screen::width()), h = float(eng::Screen::height());
    bool modal = kind != Kind::Banner && kind != Kind::Icon;
    if (modal) rect(0, 0, w, h, {0, 0, 0, 0.6f});
    eng::Vec4 r = panelRect();
    rect(r.x, r.y, r.z, r.w, colourOf(kind));
    if (duration > 0) {
        // With a duration of 5 and 2 seconds gone, left is 0.6 and the bar takes 60% of its full
        // width.
        float left = std::clamp(1.0f - elapsed_ / duration, 0.0f, 1.0f);
        rect(r.x + 10, r.y + r.w - 20, (r.z - 20) * left, 10, {1, 1, 1, 0.9f});
    }
    // A close mark once a tap closes the overlay.
    if (tapCloses && elapsed_ >= closableAfter) rect(r.x + r.z - 34, r.y + r.w - 34, 24, 24, {1, 1, 1, 0.9f});
}

void SimulatedAdOverlay::finish(bool timedOut) {
    if (finished_) return;
    // Set before the callback runs, so a close() from inside it, or the onDestroy() that follows,
    // does not report again.
    finished_ = true;
    auto done = std::move(onClosed);
    onClosed = nullptr;
    if (done) done(timedOut);
    eng::destroy(&gameObject());
}

void SimulatedAdOverlay::onDestroy() {
    // Gone with its scene or a reset: the SDK still hears that it closed.
    if (!finished_) {
        finished_ = true;
        auto done = std::move(onClosed);
        onClosed = nullptr;
        if (done) done(false);
    }
}
