#pragma once
// How the desktop's stand-in for the publisher's SDK behaves: how long it
// takes to answer, how often ads are available, which kinds fail, and
// whether it answers at all. Read from the content file
// "settings/simulated_sdk"; a file "simulated_sdk.json" in the data folder
// overrides it key by key, so testers (and tests) can make ads fail.
#include <string>

#include <nlohmann/json.hpp>

class SimulatedSdkSettings {
public:
    std::string callbackObject = "OrvikSDKManager";
    float answerDelay = 0.2f;
    float privacyFinishDelay = 0.5f;
    float fillRate = 1.0f;
    unsigned seed = 7;
    bool neverAnswer = false;

    bool failReward = false;
    bool failInterstitial = false;
    bool failFullScreen = false;
    bool failBanner = false;
    bool failNative = false;
    bool failFeed = false;

    float rewardSeconds = 5;
    float interstitialSeconds = 3;
    float fullScreenSeconds = 5;
    float feedSeconds = 4;
    // An overlay that can be closed by a tap accepts it after this long.
    float closableAfter = 1;
    float dpi = 2;
    // The quit dialog's answer: "quit" or "stay".
    std::string quitAnswer = "stay";
    // The native ad the SDK describes (an ImageInfo payload).
    nlohmann::json nativeAd = nlohmann::json::object();
    // showTemplateAd asks the game to draw the ad ("Messads") instead of an overlay.
    bool nativeInGame = false;
    // The answer to a login (a UserStatusMsg payload).
    nlohmann::json userStatus = nlohmann::json::object();

    static SimulatedSdkSettings load();
    // Applies the keys of one settings document; unknown keys and keys of
    // the wrong type are logged and skipped.
    void apply(const nlohmann::json& doc, const std::string& source);
};
