/*
 * Takes a rewarded ad from the button press to the payout. start() stores the grant callback,
 * hooks the facade's two events and asks for the ad. The completion event leads to complete(),
 * which pays, and the cancel event to cancel(), which drops the grant; both unhook first, so one
 * request pays at most once.
 */
#include "game/ads/RewardedAdRequest.h"

#include "engine/core/Debug.h"
#include "game/ads/MaxAds.h"
#include "game/ads/OrvikSDKManager.h"

// The facade's handlers capture this, so they must go before the object does.
RewardedAdRequest::~RewardedAdRequest() { unsubscribe(); }

bool RewardedAdRequest::start(eng::Component& owner, const std::string& place, std::function<void()> grant,
                              const std::string& sdkEvent) {
    if (running_) return false;
    MaxAds* ads = MaxAds::maxAds.get();
    if (!ads) {
        eng::Debug::logError("rewarded ad '" + place + "': no ad facade");
        return false;
    }
    grant_ = std::move(grant);
    subscribe();
    if (MaxAds::rewardsAtOnce()) {
        complete();
        return true;
    }
    running_ = true;
    // Besides cancel(), only this timer clears running_; complete() leaves it set.
    owner.startSequence(clearLater());
    ads->showRewards(place);
    if (!sdkEvent.empty())
        if (OrvikSDKManager* bridge = OrvikSDKManager::Instance()) bridge->GameEvent(sdkEvent);
    return true;
}

eng::Task RewardedAdRequest::clearLater() {
    co_await eng::WaitSeconds(2);
    running_ = false;
}

void RewardedAdRequest::subscribe() {
    unsubscribe();
    if (MaxAds* ads = MaxAds::maxAds.get()) {
        ads->onRewardCompliteEvent.add(this, [this] { complete(); });
        ads->onRewardCancelEvent.add(this, [this] { cancel(); });
        subscribed_ = true;
    }
}

void RewardedAdRequest::unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (MaxAds* ads = MaxAds::maxAds.get()) {
        ads->onRewardCompliteEvent.remove(this);
        ads->onRewardCancelEvent.remove(this);
    }
}

void RewardedAdRequest::complete() {
    unsubscribe();
    // Moved out before the call, so a grant that calls start() again can store a new callback
    // without replacing the running one.
    auto grant = std::move(grant_);
    grant_ = nullptr;
    if (grant) grant();
}

void RewardedAdRequest::cancel() {
    unsubscribe();
    grant_ = nullptr;
    running_ = false;
}
