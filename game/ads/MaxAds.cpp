#include "game/ads/MaxAds.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/ads/OrvikSDKManager.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/SaveFile.h"

ENG_COMPONENT(MaxAds) {}

eng::Ref<MaxAds> MaxAds::maxAds;

void MaxAds::awake() {
    if (_IsInitialized) return;
    eng::dontDestroyOnLoad(&gameObject());
    maxAds = this;
    _IsInitialized = true;
}

bool MaxAds::rewardsAtOnce() { return GameSetting::isDeveloperBuild(); }

void MaxAds::showRewards(const std::string& /*place*/) {
    OrvikSDKManager* bridge = OrvikSDKManager::Instance();
    if (!bridge) {
        eng::Debug::logError("showRewards: no SDK bridge in this run");
        return;
    }
    // The video has its own sound: the game falls silent while it plays, but
    // only when one will play (a repeated press or a missing SDK shows none).
    const bool videoComing = bridge->androidClass && !bridge->showRewardAdCd;
    if (videoComing) stopMusic();
    eng::Ref<MaxAds> self(this);
    bridge->ShowReward("", [self, videoComing] {
        MaxAds* ads = self.get();
        if (!ads) return;
        if (videoComing) ads->playMusic();
        ads->onRewardCompliteEvent.raise();
    }, nullptr);
}

bool MaxAds::showInterstitialMy(const std::string& /*place*/) {
    eng::Debug::log("showInterstitial start");
    return false;
}

void MaxAds::stopMusic() {
    eng::AudioListener::setVolume(0.0f);
    eng::Debug::log("MaxAds: music off");
}

void MaxAds::playMusic() {
    // Sound comes back only when the player has it on: the level's switch,
    // or outside a level the stored one (what the lobby shop shows).
    GameControll* gc = GameControll::gameControll.get();
    const bool enabled = gc ? gc->MusicEnable() : SaveFile::read().musucEnable;
    if (enabled) eng::AudioListener::setVolume(1.0f);
    eng::Debug::log(std::string("MaxAds: music ") + (enabled ? "on" : "stays off"));
}
