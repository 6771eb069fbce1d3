#pragma once
// The steps every reward button takes: handlers on the facade, the reward
// at once in developer builds, otherwise one request at a time (presses
// within 2 s are ignored) and the reward only on completion.
//
//   RewardedAdRequest revive_;
//   revive_.start(*this, "revive", [this] { reviveHero(); }, "pass_mfzs");
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

class RewardedAdRequest {
public:
    RewardedAdRequest() = default;
    RewardedAdRequest(const RewardedAdRequest&) = delete;
    RewardedAdRequest& operator=(const RewardedAdRequest&) = delete;
    ~RewardedAdRequest();

    // `owner` runs the 2-second lock; `sdkEvent`, when given, goes to the
    // SDK with the request. False when the press is ignored.
    bool start(eng::Component& owner, const std::string& place, std::function<void()> grant,
               const std::string& sdkEvent = "");
    bool running() const { return running_; }

private:
    void subscribe();
    void unsubscribe();
    void complete();
    void cancel();
    eng::Task clearLater();

    std::function<void()> grant_;
    bool running_ = false;
    bool subscribed_ = false;
};
