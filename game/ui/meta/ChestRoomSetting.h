#pragma once
// Tuning of the chest room's flights and popups.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"

class ChestRoomSetting : public eng::Component {
public:
    static eng::Ref<ChestRoomSetting> chestRoomSetting;

    // Easing of the weapon part's flight; an empty curve flies at even speed.
    eng::AnimationCurve tweenWeaponPart;
    float timeTween = 2;
    float timeWaitPopupOpen = 1;
    float scaleFactor = 1.2f;
    float scaleSpeed = 0.01f;

    void awake() override;
    void onDestroy() override;
};
