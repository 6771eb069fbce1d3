/*
 * Runs a win window that pays the level reward either as it stands or multiplied after a rewarded
 * ad. start() works out the reward and fills the labels, and setXX() keeps the offered product
 * current as the multiplier changes. adsBtn() subscribes to the ad facade and asks for the ad;
 * completion multiplies lvlReward and goes straight on to climeOn(), while a cancel sets the
 * needle moving again. Both ways to a payout end in climeOn(), and climeStart and showRewartStart
 * hold back further presses.
 */
#include "game/ui/level/VicrotyUIFPS.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/ads/MaxAds.h"
#include "game/ads/OrvikSDKManager.h"
#include "game/core/GameControll.h"
#include "game/core/LevelBuilder.h"
#include "game/ui/level/UiLookup.h"

ENG_COMPONENT(VicrotyUIFPS) {
    t.method("adsBtn", &VicrotyUIFPS::adsBtn);
    t.method("climeOn", &VicrotyUIFPS::climeOn);
    t.method("setXX", &VicrotyUIFPS::setXX);
}

namespace {
constexpr const char* kShopFeed = "神秘商店-原生插屏";
}

void VicrotyUIFPS::start() {
    takeSession();
    lvlBuild = LevelBuilder::levelBuilder.get();
    ads = MaxAds::maxAds.get();
    eng::GameObject* w = &gameObject();
    adsBtn_ = UiLookup::find(w, "NEXT_Button");
    revardText = UiLookup::text(adsBtn_.get(), "Text");
    if (eng::GameObject* needle = UiLookup::find(w, "rew_4")) strelka = needle->getComponent<eng::Animator>();

    lvlReward = levelReward();
    UiLookup::setText(w, "rew_1/Reward_Text", "+" + std::to_string(lvlReward));
    if (eng::Text* plain = UiLookup::text(w, "CLAIM_NO_AD_Button/Text")) {
        UiLookup::setLocalised(plain, std::to_string(lvlReward) + " IS ENOUGH", "#btn_enough",
                               std::to_string(lvlReward));
        plain->text = "不了,谢谢!";
    }
    if (revardText) revardText->text = std::to_string(lvlReward * rewarXX);
}

void VicrotyUIFPS::setXX(int val) {
    rewarXX = val;
    if (revardText) revardText->text = "+" + std::to_string(lvlReward * rewarXX);
}

void VicrotyUIFPS::adsBtn() {
    if (climeStart || showRewartStart) return;
    if (strelka) strelka->setEnabled(false);  // freezes the offer where the needle stands
    MaxAds* facade = ads ? ads.get() : MaxAds::maxAds.get();
    // A press after the two-second lock has lapsed may find the previous request still subscribed.
    // Dropping it first keeps one handler of each kind on the facade.
    unsubscribe();
    if (facade) {
        facade->onRewardCompliteEvent.add(this, &VicrotyUIFPS::onRewardComplete);
        facade->onRewardCancelEvent.add(this, &VicrotyUIFPS::onRewardCancel);
        _subscribed = true;
    }
    if (MaxAds::rewardsAtOnce()) {
        onRewardComplete();
        return;
    }
    if (!facade) {
        eng::Debug::logError("rewarded ad: no ad facade");
        return;
    }
    // Raised, like the subscriptions, before showRewards(), so an answer that arrives inside that
    // call finds its handlers and has the last word on the flag.
    showRewartStart = true;
    startSequence(clearRequestLater());
    facade->showRewards("bonus");
}

eng::Task VicrotyUIFPS::clearRequestLater() {
    co_await eng::WaitSeconds(2);
    // Frees the buttons when the ad gives no answer. climeStart is left alone, so a payout begun
    // in the meantime stays locked.
    showRewartStart = false;
}

void VicrotyUIFPS::unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    if (MaxAds* facade = ads ? ads.get() : MaxAds::maxAds.get()) {
        facade->onRewardCompliteEvent.remove(this, &VicrotyUIFPS::onRewardComplete);
        facade->onRewardCancelEvent.remove(this, &VicrotyUIFPS::onRewardCancel);
    }
}

void VicrotyUIFPS::onRewardComplete() {
    unsubscribe();
    // The multiplier is whatever setXX() stored last: a reward of 50 with rewarXX at 3 becomes
    // 150, and climeOn() pays 150 while rewardInAds is 1.
    lvlReward *= rewarXX;
    if (adsBtn_) eng::World::get().destroy(adsBtn_.get());
    if (eng::GameObject* plain = UiLookup::find(&gameObject(), "CLAIM_NO_AD_Button")) eng::World::get().destroy(plain);
    UiLookup::setText(&gameObject(), "rew_1/Reward_Text", "+" + std::to_string(lvlReward));
    // climeOn() returns early while either flag is up, and adsBtn() may have just raised one.
    climeStart = false;
    showRewartStart = false;
    climeOn();
}

void VicrotyUIFPS::onRewardCancel() {
    unsubscribe();
    if (strelka) strelka->setEnabled(true);
    showRewartStart = false;
}

void VicrotyUIFPS::climeOn() {
    if (climeStart || showRewartStart) return;
    climeStart = true;
    showRewartStart = true;
    payAndCount(lvlReward * rewardInAds, [this] {
        if (gc) gc->nextLevel();
    });
    if (OrvikSDKManager* sdk = OrvikSDKManager::Instance()) sdk->showFeedAd(kShopFeed, 2, "activity_win");
}

void VicrotyUIFPS::onDisable() {
    // climeStart stays up once climeOn() has asked for the feed, so a window that was never
    // claimed closes nothing.
    if (climeStart)
        if (OrvikSDKManager* sdk = OrvikSDKManager::Instance()) sdk->closeFeedAd(kShopFeed, nullptr);
}

void VicrotyUIFPS::onDestroy() { unsubscribe(); }
