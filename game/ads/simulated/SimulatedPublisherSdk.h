#pragma once
// The desktop's stand-in for the publisher's Java SDK class
// "com.orvik.ads.unity.PolyProxy". It answers every static method the game
// calls the way the phone SDK does: ads appear as overlays and the results
// come back as JSON messages to AndroidCallUnity on later frames. Its
// behaviour comes from SimulatedSdkSettings.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/JavaBridge.h"
#include "game/ads/simulated/SimulatedAdOverlay.h"
#include "game/ads/simulated/SimulatedSdkSettings.h"

namespace eng {
class GameObject;
}

class SimulatedPublisherSdk : public eng::JavaClassImpl, public std::enable_shared_from_this<SimulatedPublisherSdk> {
public:
    static constexpr const char* kClassName = "com.orvik.ads.unity.PolyProxy";

    // Registers the class with the Java bridge (done once at start-up).
    static void install();
    // The instance the bridge created for this world, or nullptr.
    static SimulatedPublisherSdk* current();

    explicit SimulatedPublisherSdk(SimulatedSdkSettings settings);

    std::optional<eng::JavaValue> callStatic(const std::string& method, const eng::JavaArgs& args) override;
    std::optional<eng::JavaValue> getStatic(const std::string& field) override;

    struct Call {
        std::string method;
        eng::JavaArgs args;
    };
    const std::vector<Call>& calls() const { return calls_; }
    size_t callCount(const std::string& method) const;
    const std::vector<std::string>& events() const { return events_; }
    const SimulatedSdkSettings& settings() const { return settings_; }
    // The overlay of that kind on screen, or nullptr.
    SimulatedAdOverlay* overlay(SimulatedAdOverlay::Kind kind) const;

private:
    using Kind = SimulatedAdOverlay::Kind;

    void answer(const std::string& function, const std::string& payload = "", const std::string& position = "",
                int callbackObj = 0);
    // False when this request goes unfilled or the kind is set to fail.
    bool fills(bool kindFails);
    SimulatedAdOverlay* show(Kind kind, float duration, bool tapCloses, std::function<void(bool)> closed);
    void closeOverlay(Kind kind);

    void showReward(const std::string& position);
    void showInterstitial(const std::string& position);
    void showFullScreen(const std::string& position);
    void showFeed(const std::string& position, bool missTouch);
    void quitDialog();

    SimulatedSdkSettings settings_;
    std::mt19937 rng_;
    std::vector<Call> calls_;
    std::vector<std::string> events_;
    std::vector<eng::Ref<SimulatedAdOverlay>> overlays_;
    bool bannerLoaded_ = false;
};
