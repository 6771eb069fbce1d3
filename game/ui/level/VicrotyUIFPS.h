#pragma once
// The gun and drive levels' win window: the level reward, or that reward
// times the multiplier the swinging needle points at, paid after a rewarded ad.
#include "engine/core/Sequence.h"
#include "game/ui/level/VictoryWindow.h"

namespace eng {
class Animator;
class GameObject;
}
class LevelBuilder;
class MaxAds;

class VicrotyUIFPS : public VictoryWindow {
public:
    int lvlReward = 0;
    int rewardInAds = 1;
    int rewarXX = 2;
    eng::Ref<eng::Text> revardText;
    eng::Ref<eng::GameObject> adsBtn_;  // "NEXT_Button"
    eng::Ref<MaxAds> ads;
    eng::Ref<eng::Animator> strelka;
    eng::Ref<LevelBuilder> lvlBuild;
    bool climeStart = false;
    bool showRewartStart = false;

    void start() override;
    void onDisable() override;
    void onDestroy() override;
    void setXX(int val);
    void adsBtn();
    void climeOn();

private:
    void onRewardComplete();
    void onRewardCancel();
    void unsubscribe();
    eng::Task clearRequestLater();
    bool _subscribed = false;
};
