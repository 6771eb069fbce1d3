#pragma once
// The lose window: the contract as a map of level slots with the levels done,
// a replay of this level after a rewarded ad, or a restart of the contract.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ads/RewardedAdRequest.h"

class GameControll;
class LevelBuilder;
class MainUI;
class MaxAds;
class TweenAlpha;

class LoseUI : public eng::Component {
public:
    eng::Ref<GameControll> gc;
    eng::Ref<MainUI> mainUI;
    eng::Ref<MaxAds> ads;
    eng::Ref<LevelBuilder> lvlBuild;
    eng::Ref<eng::GameObject> contrBar;
    eng::Ref<eng::GameObject> adsBtn;
    eng::Ref<eng::GameObject> loseBtn;
    eng::Ref<eng::GameObject> arrow;
    eng::Ref<TweenAlpha> currLvlTween;
    // The window is leaving (replay granted or contract restarted); a running
    // ad request blocks the buttons through the request itself.
    bool showRewartStart = false;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void adsReviveBtn();
    void goToFirstLvlInContract();
    void startTween();

    // The first map slot of a contract's levels: 6, 3 or 0.
    static int slotOffset(int authoredContract);

private:
    void showMap();
    void replay();
    RewardedAdRequest _revive;
};
