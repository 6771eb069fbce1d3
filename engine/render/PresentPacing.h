#pragma once
// When a drawn frame reaches the screen. Software GL rasterizes on its own
// threads once the frame is flushed, and a swap waits for them; showing the
// frame only when the next one is drawn lets the next frame's logic run
// while they work. A frame drawn early is shown before the pace's sleep
// instead, so an idle wait never delays it; a late one waits for the next
// render, which comes at once. Plain bookkeeping, no GL.
namespace eng {

class PresentPacing {
public:
    // A frame was drawn and flushed: it waits to be shown.
    void drawn() { pending_ = true; }
    // Before drawing the next frame: true if the waiting one is to be shown first.
    bool beforeDrawing() { return take(); }
    // At the pace, `secondsLeft` before the frame is due (<= 0: late, or no
    // target frame rate): true if the waiting one is to be shown now.
    bool beforeSleep(double secondsLeft) { return secondsLeft > 0 && take(); }
    // The window closes or its surface changes: nothing waits any more.
    void drop() { pending_ = false; }
    bool pending() const { return pending_; }

private:
    bool take() {
        const bool was = pending_;
        pending_ = false;
        return was;
    }
    bool pending_ = false;
};

}  // namespace eng
