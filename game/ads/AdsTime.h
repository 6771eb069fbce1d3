#pragma once
// The ad strategy: which ad kinds are on and the pauses between them,
// fetched once per run from the publisher's server.
#include <optional>
#include <string>

class AdsTime {
public:
    std::string status;
    int ivTime = 0;
    bool ivTag = false;
    bool bannerTag = false;
    int bannerTime = 0;
    bool FullAdTag = false;
    int FullAdTime = 0;
    bool messageAdTag = false;
    int messageTime = 0;
    bool nativeBannerTag = false;
    int nativeBannerTime = 0;
    int touchMiss = 0;
    bool FeedAd = false;
    float FeedAdTime = 0;
    bool loadIconAd = false;

    // What the game uses when the strategy cannot be fetched.
    static AdsTime defaults();
    // A JSON object whose known keys have the right types; missing keys keep
    // their zero value. nullopt (with the reason in `error`) for anything else.
    static std::optional<AdsTime> parse(const std::string& text, std::string* error = nullptr);
    // One line with every value, for the log.
    std::string describe() const;
};
