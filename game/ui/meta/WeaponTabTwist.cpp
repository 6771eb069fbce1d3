#include "game/ui/meta/WeaponTabTwist.h"

#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "game/core/GameSettingWeapon.h"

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
    if (eng::Input::touchCount() < 1) return;
    const eng::Touch& touch = eng::Input::getTouch(0);
    const eng::Vec2 at = getTouchPosAdaptiv(touch.position);
    if (touch.phase == eng::TouchPhase::Began) {
        firstPoint = at;
    } else if (touch.phase == eng::TouchPhase::Moved) {
        twistX(at.x);
        twistY(at.y);
        firstPoint = at;
    }
}

void WeaponTabTwist::dragToStart() {
    if (eng::Transform* x = _cont_x.get()) x->setLocalRotation(eng::math::slerp(x->localRotation(), _startX, 0.1f));
    if (eng::Transform* y = _cont_y.get()) y->setLocalRotation(eng::math::slerp(y->localRotation(), _startY, 0.1f));
}

void WeaponTabTwist::twistX(float x) {
    if (eng::Transform* t = _cont_x.get()) t->rotate({0, 1, 0}, -0.5f * (x - firstPoint.x));
}

void WeaponTabTwist::twistY(float y) {
    if (eng::Transform* t = _cont_y.get()) t->rotate({1, 0, 0}, 0.5f * (y - firstPoint.y));
}

eng::Vec2 WeaponTabTwist::getTouchPosAdaptiv(eng::Vec2 pos) const {
    eng::Camera* cam = _camMain.get();
    const float w = float(cam ? cam->pixelWidth() : eng::Screen::width());
    const float h = float(cam ? cam->pixelHeight() : eng::Screen::height());
    if (w <= 0 || h <= 0) return {0, 0};
    return {pos.x / w * 1080.0f, pos.y / h * 1080.0f * (h / w)};
}

void WeaponTabTwist::pointEnter() {
    _startDrag = true;
    // The press reaches us after the frame saw the finger begin: start the drag where it went down.
    if (eng::Input::touchCount() > 0) firstPoint = getTouchPosAdaptiv(eng::Input::getTouch(0).position);
}

void WeaponTabTwist::pointExit() { _startDrag = false; }

void WeaponTabTwist::twistSwich() {
    _startTwistSwich = true;
    if (_spin) stopSequence(_spin);
    if (eng::Transform* x = _cont_x.get()) x->setLocalRotation(_startX);
    _spin = startSequence(spin());
}

eng::Task WeaponTabTwist::spin() {
    GameSettingWeapon* settings = GameSettingWeapon::gameSettingWeapon.get();
    const float s = settings ? settings->twistSpeedSwich : 25.0f;
    if (s > 0) {
        for (float turned = 0; turned + s <= 360.0f; turned += s) {
            if (eng::Transform* x = _cont_x.get()) x->rotate({0, 1, 0}, s);
            co_await eng::NextFrame();
        }
    }
    if (eng::Transform* x = _cont_x.get()) x->setLocalRotation(_startX);
    _startTwistSwich = false;
    _spin = 0;
}
