#pragma once
// The one object screens ask for rewarded videos. A screen subscribes its
// handlers, calls showRewards and grants the reward when the completion
// event is raised; the SDK bridge does the rest.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/SessionAds.h"

class MaxAds : public eng::Component, public SessionAds {
public:
    using onRewardComplite = eng::Event<>;
    using onRewardCancel = eng::Event<>;

    static eng::Ref<MaxAds> maxAds;

    bool _IsInitialized = false;
    onRewardComplite onRewardCompliteEvent;
    // Requesters subscribe to it; nothing raises it.
    onRewardCancel onRewardCancelEvent;

    void showRewards(const std::string& place);
    bool getIsLoadRevard() const { return true; }
    bool showInterstitialMy(const std::string& place);
    void stopMusic();
    void playMusic();

    // Developer builds (the developer menu on and a debug build) grant
    // rewards at once without a video.
    static bool rewardsAtOnce();

    void awake() override;
};
