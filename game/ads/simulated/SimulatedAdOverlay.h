#pragma once
// What the desktop's simulated SDK puts on screen for an ad: a coloured
// panel drawn over the game, with a bar that runs down for timed ads.
// Timed ads close by themselves; the others close on a tap once
// `closableAfter` has passed (a miss-touch feed ad takes the first tap as
// a click on the ad).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class SimulatedAdOverlay : public eng::Component {
public:
    enum class Kind { Reward, Interstitial, FullScreen, Banner, Native, Feed, Icon, QuitDialog };

    Kind kind = Kind::Interstitial;
    float duration = 0;  // 0: until closed
    bool tapCloses = true;
    float closableAfter = 1;
    bool missTouch = false;
    // Runs once when the overlay goes; `timedOut` when it ran its full time.
    std::function<void(bool timedOut)> onClosed;

    float elapsed() const { return elapsed_; }
    bool clicked() const { return clicked_; }
    // Closes without running out its time (the SDK was told to remove it).
    void close() { finish(false); }

    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

    static const char* kindName(Kind k);
    // The panel in pixels: x, y (bottom-left), width, height.
    eng::Vec4 panelRect() const;

private:
    void finish(bool timedOut);
    float elapsed_ = 0;
    bool clicked_ = false;
    bool finished_ = false;
};
