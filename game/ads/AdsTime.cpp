/*
 * Turns the server's JSON text into an ad strategy, or supplies a built-in one. parse runs each
 * known key through a typed reader and refuses the whole text if one has the wrong type, so a
 * caller never gets a half-read strategy. Missing keys fall back to the zero values of the class,
 * not to those of defaults().
 */
#include "game/ads/AdsTime.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Each reader leaves the value alone when the key is missing and answers
// false when the key holds the wrong type.
bool readInt(const Json& j, const char* key, int& out) {
    auto it = j.find(key);
    // An explicit null counts as a missing key in all four readers.
    if (it == j.end() || it->is_null()) return true;
    if (it->is_number_integer()) {
        long long v = it->get<long long>();
        // Checked while still 64 bits wide, since the cast to int would silently change a larger
        // number.
        if (v < INT32_MIN || v > INT32_MAX) return false;
        out = int(v);
        return true;
    }
    if (it->is_number_float()) {
        double v = it->get<double>();
        // Whole numbers written as fractions pass: 20.0 gives 20, while 20.5 is refused. The range
        // is tested before the cast, because converting a double that does not fit an int is
        // undefined.
        if (!std::isfinite(v) || v != std::floor(v) || v < INT32_MIN || v > INT32_MAX) return false;
        out = int(v);
        return true;
    }
    return false;
}
bool readBool(const Json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}
bool readFloat(const Json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_number()) return false;
    out = it->get<float>();
    // A number too large for a float, such as 1e39, becomes infinite and is refused here, after
    // out was written; parse then discards the object.
    return std::isfinite(out);
}
bool readString(const Json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace

// Fields not set here keep their initialisers, so message, feed and icon ads stay off.
AdsTime AdsTime::defaults() {
    AdsTime t;
    t.bannerTag = true;
    t.bannerTime = 20;
    t.nativeBannerTag = false;
    t.nativeBannerTime = 30;
    t.ivTag = true;
    t.ivTime = 20;
    t.FullAdTag = true;
    t.FullAdTime = 40;
    return t;
}

std::optional<AdsTime> AdsTime::parse(const std::string& text, std::string* error) {
    // Returning fail(...) both stores the reason, if the caller asked for one, and yields nullopt.
    auto fail = [&](const std::string& why) -> std::optional<AdsTime> {
        if (error) *error = why;
        return std::nullopt;
    };
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("not JSON");
    if (!j.is_object()) return fail("not a JSON object");
    AdsTime t;
    const char* bad = nullptr;
    // Keeps only the first bad key. Reading goes on after it, so the error names the earliest in
    // the order below: if ivTime and FeedAd are both wrong, it names ivTime.
    auto check = [&](bool ok, const char* key) {
        if (!ok && !bad) bad = key;
    };
    check(readString(j, "status", t.status), "status");
    check(readInt(j, "ivTime", t.ivTime), "ivTime");
    check(readBool(j, "ivTag", t.ivTag), "ivTag");
    check(readBool(j, "bannerTag", t.bannerTag), "bannerTag");
    check(readInt(j, "bannerTime", t.bannerTime), "bannerTime");
    check(readBool(j, "FullAdTag", t.FullAdTag), "FullAdTag");
    check(readInt(j, "FullAdTime", t.FullAdTime), "FullAdTime");
    check(readBool(j, "messageAdTag", t.messageAdTag), "messageAdTag");
    check(readInt(j, "messageTime", t.messageTime), "messageTime");
    check(readBool(j, "nativeBannerTag", t.nativeBannerTag), "nativeBannerTag");
    check(readInt(j, "nativeBannerTime", t.nativeBannerTime), "nativeBannerTime");
    check(readInt(j, "touchMiss", t.touchMiss), "touchMiss");
    check(readBool(j, "FeedAd", t.FeedAd), "FeedAd");
    check(readFloat(j, "FeedAdTime", t.FeedAdTime), "FeedAdTime");
    check(readBool(j, "loadIconAd", t.loadIconAd), "loadIconAd");
    if (bad) return fail(std::string("\"") + bad + "\" has the wrong type");
    return t;
}

std::string AdsTime::describe() const {
    std::ostringstream s;
    // boolalpha writes the flags as true and false instead of 1 and 0.
    s << std::boolalpha << "ivTag=" << ivTag << " ivTime=" << ivTime << " bannerTag=" << bannerTag
      << " bannerTime=" << bannerTime << " FullAdTag=" << FullAdTag << " FullAdTime=" << FullAdTime
      << " messageAdTag=" << messageAdTag << " messageTime=" << messageTime << " nativeBannerTag=" << nativeBannerTag
      << " nativeBannerTime=" << nativeBannerTime << " touchMiss=" << touchMiss << " FeedAd=" << FeedAd
      << " FeedAdTime=" << FeedAdTime << " loadIconAd=" << loadIconAd;
    return s.str();
}
