#pragma once
// Per-scene weapon tuning, reached through the static gameSettingWeapon.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"

class GameSettingWeapon : public eng::Component {
public:
    static eng::Ref<GameSettingWeapon> gameSettingWeapon;

    float tweenTimeUp = 0.4f;
    eng::AnimationCurve tween;
    float upPower = 1.7f;
    float drobRadius = 1.5f;
    float timeDrobEffect = 0.3f;
    float twistSpeedSwich = 25;

    void awake() override;
    void onDestroy() override;
};
