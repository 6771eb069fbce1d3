/*
 * Moves the weapon turntable in one of three states each frame: spinning, dragged or easing back.
 * A spin shuts out the other two until it ends. start records the rest rotations that both easing
 * and spinning return to, so it must run before either of them.
 */
#include "game/ui/meta/WeaponTabTwist.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "game/ui/meta/TurntableDrag.h"

ENG_COMPONENT(WeaponTabTwist) {
    t.field("_cont_x", &WeaponTabTwist::_cont_x);
    t.field("_cont_y", &WeaponTabTwist::_cont_y);
    t.field("_camMain", &WeaponTabTwist::_camMain);
    t.method("twistSwich", &WeaponTabTwist::twistSwich);
    t.method("pointEnter", &WeaponTabTwist::pointEnter);
    t.method("pointExit", &WeaponTabTwist::pointExit);
}

void WeaponTabTwist::start() {
    if (eng::Transform* x = _cont_x.get()) _startX = x->localRotation();
    if (eng::Transform* y = _cont_y.get()) _startY = y->localRotation();
}

void WeaponTabTwist::update() {
    if (_startTwistSwich) return;
    if (!_startDrag) {
        dragToStart();
        return;
    }
    if (std::optional<eng::Vec2> at = TurntableDrag::step(_camMain.get(), firstPoint)) {
        twistX(at->x);
        twistY(at->y);
        // Remembered only after both turns, which measure their distance from the previous point.
        firstPoint = *at;
    }
}

void WeaponTabTwist::dragToStart() {
    // Covers a tenth of the remaining angle each frame, so it slows down as it nears rest.
    if (eng::Transform* x = _cont_x.get()) x->setLocalRotation(eng::math::slerp(x->localRotation(), _startX, 0.1f));
    if (eng::Transform* y = _cont_y.get()) y->setLocalRotation(eng::math::slerp(y->localRotation(), _startY, 0.1f));
}

void WeaponTabTwist::twistX(float x) {
    // Half a degree per unit: a drag of 100 units to the right turns by -50 degrees.
    if (eng::Transform* t = _cont_x.get()) t->rotate({0, 1, 0}, -0.5f * (x - firstPoint.x));
}

void WeaponTabTwist::twistY(float y) {
    if (eng::Transform* t = _cont_y.get()) t->rotate({1, 0, 0}, 0.5f * (y - firstPoint.y));
}

eng::Vec2 WeaponTabTwist::getTouchPosAdaptiv(eng::Vec2 pos) const { return TurntableDrag::adaptiv(_camMain.get(), pos); }

void WeaponTabTwist::pointEnter() {
    _startDrag = true;
    // Without this the first move would be measured from the end of the last drag and the weapon
    // would jump.
    if (std::optional<eng::Vec2> at = TurntableDrag::pressPoint(_camMain.get())) firstPoint = *at;
}

void WeaponTabTwist::pointExit() { _startDrag = false; }

void WeaponTabTwist::twistSwich() {
    _startTwistSwich = true;
    // Stops a running spin and resets the angle, so two spins never add up.
    if (_spin) stopSequence(_spin);
    if (eng::Transform* x = _cont_x.get()) x->setLocalRotation(_startX);
    _spin = startSequence(spin());
}

eng::Task WeaponTabTwist::spin() {
    co_await TurntableDrag::spinAround(_cont_x, _startX);
    // Gives update its control back; until then drags have no effect.
    _startTwistSwich = false;
    _spin = 0;
}
