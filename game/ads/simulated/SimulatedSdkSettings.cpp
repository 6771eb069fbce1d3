/*
 * Builds the settings from the defaults and up to two JSON documents. load() hands each document
 * to apply(), which looks up every key in the setters() table; the entry found checks the JSON
 * type and writes the member it was built for. A new setting needs both a member in the class and
 * an entry in that table, or its key is reported as unknown.
 */
#include "game/ads/simulated/SimulatedSdkSettings.h"

#include <filesystem>
#include <functional>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/platform/Paths.h"

using Json = nlohmann::json;

namespace {

using Setter = std::function<bool(SimulatedSdkSettings&, const Json&)>;

// Float members take whole numbers too, so 5 and 0.2 both pass. The unsigned seed must be a
// non-negative integer: 7 passes, while -1 and 7.0 are refused before get() could convert them.
template <class T> Setter number(T SimulatedSdkSettings::*f) {
    return [f](SimulatedSdkSettings& s, const Json& j) {
        if (!j.is_number()) return false;
        if constexpr (std::is_unsigned_v<T>) {
            if (!j.is_number_unsigned()) return false;
        }
        s.*f = j.get<T>();
        return true;
    };
}
Setter flag(bool SimulatedSdkSettings::*f) {
    return [f](SimulatedSdkSettings& s, const Json& j) {
        if (!j.is_boolean()) return false;
        s.*f = j.get<bool>();
        return true;
    };
}
Setter text(std::string SimulatedSdkSettings::*f) {
    return [f](SimulatedSdkSettings& s, const Json& j) {
        if (!j.is_string()) return false;
        s.*f = j.get<std::string>();
        return true;
    };
}
// Replaces the whole object; its keys are not merged with the earlier value.
Setter object(Json SimulatedSdkSettings::*f) {
    return [f](SimulatedSdkSettings& s, const Json& j) {
        if (!j.is_object()) return false;
        s.*f = j;
        return true;
    };
}

const std::map<std::string, Setter>& setters() {
    using S = SimulatedSdkSettings;
    static const std::map<std::string, Setter> m{
        {"callbackObject", text(&S::callbackObject)},
        {"answerDelay", number(&S::answerDelay)},
        {"privacyFinishDelay", number(&S::privacyFinishDelay)},
        {"fillRate", number(&S::fillRate)},
        {"seed", number(&S::seed)},
        {"neverAnswer", flag(&S::neverAnswer)},
        {"failReward", flag(&S::failReward)},
        {"failInterstitial", flag(&S::failInterstitial)},
        {"failFullScreen", flag(&S::failFullScreen)},
        {"failBanner", flag(&S::failBanner)},
        {"failNative", flag(&S::failNative)},
        {"failFeed", flag(&S::failFeed)},
        {"rewardSeconds", number(&S::rewardSeconds)},
        {"interstitialSeconds", number(&S::interstitialSeconds)},
        {"fullScreenSeconds", number(&S::fullScreenSeconds)},
        {"feedSeconds", number(&S::feedSeconds)},
        {"closableAfter", number(&S::closableAfter)},
        {"dpi", number(&S::dpi)},
        {"quitAnswer", text(&S::quitAnswer)},
        {"nativeAd", object(&S::nativeAd)},
        {"nativeInGame", flag(&S::nativeInGame)},
        {"userStatus", object(&S::userStatus)},
    };
    return m;
}

}  // namespace

void SimulatedSdkSettings::apply(const Json& doc, const std::string& source) {
    if (!doc.is_object()) {
        eng::Debug::logError(source + ": not a JSON object; ignored");
        return;
    }
    // A refused value leaves the member as it was, so a wrong type in the local file keeps what
    // the content file set.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        auto s = setters().find(it.key());
        if (s == setters().end()) eng::Debug::logWarning(source + ": unknown key \"" + it.key() + "\" ignored");
        else if (!s->second(*this, it.value()))
            eng::Debug::logError(source + ": \"" + it.key() + "\" has the wrong type; kept the default");
    }
}

// The later document wins key by key: with fillRate 0.5 and dpi 3 in the content file and fillRate
// 0 in the local one, the result is 0 and 3. Text that fails to parse becomes a discarded value,
// which apply() logs and ignores, so no exception is thrown for it.
SimulatedSdkSettings SimulatedSdkSettings::load() {
    SimulatedSdkSettings s;
    if (auto text = eng::Resources::loadText("settings/simulated_sdk"))
        s.apply(Json::parse(*text, nullptr, false), "settings/simulated_sdk");
    std::string local = (std::filesystem::path(eng::Paths::persistentDataPath()) / "simulated_sdk.json").string();
    std::string bytes;
    if (std::filesystem::exists(local) && eng::Paths::readFile(local, bytes, 1u << 20))
        s.apply(Json::parse(bytes, nullptr, false), local);
    return s;
}
