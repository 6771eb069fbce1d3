#include "game/ui/meta/PopapHeroTwistLobby.h"

#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "game/core/GameSettingWeapon.h"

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
        t->setLocalRotation(eng::math::slerp(t->localRotation(), _startQut, 0.08f));
        return;
    }
    if (eng::Input::touchCount() < 1) return;
    const eng::Touch& touch = eng::Input::getTouch(0);
    const eng::Vec2 at = getTouchPosAdaptiv(touch.position);
    if (touch.phase == eng::TouchPhase::Began) {
        firstPoint = at;
    } else if (touch.phase == eng::TouchPhase::Moved) {
        twistX(at.x);
        firstPoint = at;
    }
}

void PopapHeroTwistLobby::twistX(float x) {
    if (eng::Transform* t = _cont_y.get()) t->rotate({0, 1, 0}, -0.5f * (x - firstPoint.x));
}

eng::Vec2 PopapHeroTwistLobby::getTouchPosAdaptiv(eng::Vec2 pos) const {
    eng::Camera* cam = _camMain.get();
    const float w = float(cam ? cam->pixelWidth() : eng::Screen::width());
    const float h = float(cam ? cam->pixelHeight() : eng::Screen::height());
    if (w <= 0 || h <= 0) return {0, 0};
    return {pos.x / w * 1080.0f, pos.y / h * 1080.0f * (h / w)};
}

void PopapHeroTwistLobby::pointEnter() {
    _startDrag = true;
    // The press reaches us after the frame saw the finger begin: start the drag where it went down.
    if (eng::Input::touchCount() > 0) firstPoint = getTouchPosAdaptiv(eng::Input::getTouch(0).position);
}

void PopapHeroTwistLobby::pointExit() { _startDrag = false; }

void PopapHeroTwistLobby::twistSwich() {
    _startTwistSwich = true;
    if (_spin) stopSequence(_spin);
    if (eng::Transform* t = _cont_y.get()) t->setLocalRotation(_startQut);
    _spin = startSequence(spin());
}

eng::Task PopapHeroTwistLobby::spin() {
    GameSettingWeapon* settings = GameSettingWeapon::gameSettingWeapon.get();
    const float s = settings ? settings->twistSpeedSwich : 25.0f;
    if (s > 0) {
        for (float turned = 0; turned + s <= 360.0f; turned += s) {
            if (eng::Transform* t = _cont_y.get()) t->rotate({0, 1, 0}, s);
            co_await eng::NextFrame();
        }
    }
    if (eng::Transform* t = _cont_y.get()) t->setLocalRotation(_startQut);
    _startTwistSwich = false;
    _spin = 0;
}
