#pragma once
// Per-scene weapon tuning, reached through the static gameSettingWeapon.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"

class GameSettingWeapon : public eng::Component {
public:
    static eng::Ref<GameSettingWeapon> gameSettingWeapon;

    // Also the scope tween's time where a scene has no weapon settings.
    static constexpr float defaultTweenTimeUp = 0.4f;
    float tweenTimeUp = defaultTweenTimeUp;
    eng::AnimationCurve tween;
    float upPower = 1.7f;
    float drobRadius = 1.5f;
    float timeDrobEffect = 0.3f;
    float twistSpeedSwich = 25;

    void awake() override;
    void onDestroy() override;
};
