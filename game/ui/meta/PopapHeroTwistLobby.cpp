/*
 * Turns the lobby's hero stand in three ways: a full spin started by twistSwich(), dragging by
 * finger, and a slow return to the starting rotation when idle. update() picks one per frame, and
 * a running spin has priority over the other two.
 */
#include "game/ui/meta/PopapHeroTwistLobby.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "game/ui/meta/TurntableDrag.h"

ENG_COMPONENT(PopapHeroTwistLobby) {
    t.field("_cont_y", &PopapHeroTwistLobby::_cont_y);
    t.field("_camMain", &PopapHeroTwistLobby::_camMain);
    t.method("twistSwich", &PopapHeroTwistLobby::twistSwich);
    t.method("pointEnter", &PopapHeroTwistLobby::pointEnter);
    t.method("pointExit", &PopapHeroTwistLobby::pointExit);
}

void PopapHeroTwistLobby::start() {
    if (eng::Transform* t = _cont_y.get()) _startQut = t->localRotation();
}

void PopapHeroTwistLobby::update() {
    eng::Transform* t = _cont_y.get();
    if (!t || _startTwistSwich) return;
    if (!_startDrag) {
        // Covers 8 percent of the remaining angle each frame, so the return slows as it nears the
        // start; after ten frames about 43 percent is left.
        t->setLocalRotation(eng::math::slerp(t->localRotation(), _startQut, 0.08f));
        return;
    }
    if (std::optional<eng::Vec2> at = TurntableDrag::step(_camMain.get(), firstPoint)) {
        twistX(at->x);
        firstPoint = *at;
    }
}

void PopapHeroTwistLobby::twistX(float x) {
    if (eng::Transform* t = _cont_y.get()) t->rotate({0, 1, 0}, -0.5f * (x - firstPoint.x));
}

eng::Vec2 PopapHeroTwistLobby::getTouchPosAdaptiv(eng::Vec2 pos) const { return TurntableDrag::adaptiv(_camMain.get(), pos); }

void PopapHeroTwistLobby::pointEnter() {
    _startDrag = true;
    if (std::optional<eng::Vec2> at = TurntableDrag::pressPoint(_camMain.get())) firstPoint = *at;
}

void PopapHeroTwistLobby::pointExit() { _startDrag = false; }

void PopapHeroTwistLobby::twistSwich() {
    _startTwistSwich = true;
    // A running spin is stopped and the stand reset first, so quick paging restarts the turn
    // instead of running two at once.
    if (_spin) stopSequence(_spin);
    if (eng::Transform* t = _cont_y.get()) t->setLocalRotation(_startQut);
    _spin = startSequence(spin());
}

eng::Task PopapHeroTwistLobby::spin() {
    co_await TurntableDrag::spinAround(_cont_y, _startQut);
    // Cleared only after the spin ends, which hands the stand back to update().
    _startTwistSwich = false;
    _spin = 0;
}
