/*
 * Shows a bandit's health by scaling two strips along x. setDamage sets both strips, shows the bar
 * and starts trailSequence, which draws orange towards red and then hides the bar;
 * _trailGeneration lets the newest hit own that ending.
 */
#include "game/actors/HealthBarNew.h"

#include <algorithm>

#include "engine/core/Content.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/actors/BanditBase.h"
#include "game/core/GameControll.h"

ENG_COMPONENT(HealthBarNew) { t.field("_timeToHide", &HealthBarNew::_timeToHide); }

void HealthBarNew::awake() {
    if (eng::GameObject* red = eng::Content::child(gameObject(), "HP_R")) _red = &red->transform();
    if (eng::GameObject* orange = eng::Content::child(gameObject(), "HP_O")) _orange = &orange->transform();
}

void HealthBarNew::setEnemy(BanditBase* enemy, bool isBoss, bool defence) {
    _enemy = enemy;
    if (isBoss || defence) return;
    if (eng::GameObject* icon = eng::Content::child(gameObject(), "Icon_armored")) eng::destroyImmediate(icon);
}

void HealthBarNew::setDamage() {
    GameControll* gc = GameControll::gameControll.get();
    if (gc && gc->HideUIDebug()) {
        gameObject().setActive(false);
        return;
    }
    BanditBase* enemy = _enemy.get();
    if (!enemy) return;
    // Orange must take red's old level before red changes, or the gap showing the loss would
    // vanish. A hit from 80 to 50 of 100 leaves orange at 0.8 and red at 0.5.
    setFill(_orange.get(), fillOf(_red.get()));
    float fill = enemy->MaxHP() > 0 ? float(enemy->CurrHP()) / float(enemy->MaxHP()) : 0.0f;
    setFill(_red.get(), fill);
    gameObject().setActive(true);
    startSequence(trailSequence(++_trailGeneration));
}

eng::Task HealthBarNew::trailSequence(unsigned generation) {
    co_await eng::WaitSeconds(0.4f);
    for (float left = _timeToHide; left > 0; left -= eng::Time::deltaTime()) {
        if (generation != _trailGeneration) co_return;
        float orange = fillOf(_orange.get());
        // Each frame covers 5% of the remaining gap: 0.8 over 0.5 becomes 0.785.
        setFill(_orange.get(), orange + (fillOf(_red.get()) - orange) * 0.05f);
        co_await eng::NextFrame();
    }
    // Tested again because a newer hit may have come since the loop's last check, and its bar must
    // stay visible.
    if (generation == _trailGeneration) gameObject().setActive(false);
}

float HealthBarNew::redFill() const { return fillOf(_red.get()); }
float HealthBarNew::orangeFill() const { return fillOf(_orange.get()); }

void HealthBarNew::setFill(eng::Transform* strip, float fill) {
    // A strip that awake did not find is skipped here and reads as 0 in fillOf.
    if (!strip) return;
    eng::Vec3 s = strip->localScale();
    s.x = std::clamp(fill, 0.0f, 1.0f);
    strip->setLocalScale(s);
}

float HealthBarNew::fillOf(const eng::Transform* strip) { return strip ? strip->localScale().x : 0.0f; }
