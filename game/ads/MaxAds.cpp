#include "game/ads/MaxAds.h"

#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/ads/OrvikSDKManager.h"
#include "game/core/GameSetting.h"

ENG_COMPONENT(MaxAds) {}

eng::Ref<MaxAds> MaxAds::maxAds;

void MaxAds::awake() {
    if (_IsInitialized) return;
    eng::dontDestroyOnLoad(&gameObject());
    maxAds = this;
    _IsInitialized = true;
}

bool MaxAds::rewardsAtOnce() { return GameSetting::DevMenuEnable && eng::Platform::isDebugBuild(); }

void MaxAds::showRewards(const std::string& /*place*/) {
    OrvikSDKManager* bridge = OrvikSDKManager::Instance();
    if (!bridge) {
        eng::Debug::logError("showRewards: no SDK bridge in this run");
        return;
    }
    eng::Ref<MaxAds> self(this);
    bridge->ShowReward("", [self] {
        if (MaxAds* ads = self.get()) ads->onRewardCompliteEvent.raise();
    }, nullptr);
}

bool MaxAds::showInterstitialMy(const std::string& /*place*/) {
    eng::Debug::log("showInterstitial start");
    return false;
}

void MaxAds::stopMusic() { eng::Debug::log("MaxAds: music off"); }

void MaxAds::playMusic() { eng::Debug::log("MaxAds: music on"); }
