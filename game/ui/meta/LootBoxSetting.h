#pragma once
// Tuning of the loot-box screen.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LootBoxSetting : public eng::Component {
public:
    static eng::Ref<LootBoxSetting> lootBoxSetting;

    // The popups' background images stay hidden while their particles fly.
    bool disablePartImage = true;
    float waitBtnNoTnx = 3;
    float scaleFactor = 1.2f;
    float scaleSpeed = 0.01f;

    void awake() override;
    void onDestroy() override;
};
