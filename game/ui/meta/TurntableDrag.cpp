/*
 * Turns touches into turntable movement for components that keep their own drag state. Both
 * pressPoint and step map the first finger through adaptiv, so the difference between two points
 * is in the same units whatever the screen size.
 */
#include "game/ui/meta/TurntableDrag.h"

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "game/core/GameSettingWeapon.h"

eng::Vec2 TurntableDrag::adaptiv(const eng::Camera* cam, eng::Vec2 pos) {
    const float w = float(cam ? cam->pixelWidth() : eng::Screen::width());
    const float h = float(cam ? cam->pixelHeight() : eng::Screen::height());
    if (w <= 0 || h <= 0) return {0, 0};
    // Y works out as pos.y * 1080 / w, the same scale as x: on a 540 by 1170 viewport, (270, 585)
    // becomes (540, 1170).
    return {pos.x / w * 1080.0f, pos.y / h * 1080.0f * (h / w)};
}

std::optional<eng::Vec2> TurntableDrag::pressPoint(const eng::Camera* cam) {
    if (eng::Input::touchCount() < 1) return std::nullopt;
    return adaptiv(cam, eng::Input::getTouch(0).position);
}

std::optional<eng::Vec2> TurntableDrag::step(const eng::Camera* cam, eng::Vec2& first) {
    if (eng::Input::touchCount() < 1) return std::nullopt;
    const eng::Touch& touch = eng::Input::getTouch(0);
    const eng::Vec2 at = adaptiv(cam, touch.position);
    if (touch.phase == eng::TouchPhase::Began) {
        first = at;
        return std::nullopt;
    }
    if (touch.phase != eng::TouchPhase::Moved) return std::nullopt;
    return at;
}

eng::Task TurntableDrag::spinAround(eng::Ref<eng::Transform> t, eng::Quat start) {
    GameSettingWeapon* settings = GameSettingWeapon::gameSettingWeapon.get();
    const float s = settings ? settings->twistSpeedSwich : 25.0f;
    if (s > 0) {
        // At 25 degrees this makes 14 steps to 350, since a 15th would pass 360; setting `start`
        // below closes the gap.
        for (float turned = 0; turned + s <= 360.0f; turned += s) {
            if (eng::Transform* x = t.get()) x->rotate({0, 1, 0}, s);
            co_await eng::NextFrame();
        }
    }
    if (eng::Transform* x = t.get()) x->setLocalRotation(start);
}
