/*
 * Loads the ad addresses from a JSON text in the game's content. No failure reaches the caller as
 * an error; he gets empty strings instead.
 */
#include "game/ads/AdSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

AdSettings AdSettings::load() {
    AdSettings s;
    auto text = eng::Resources::loadText("settings/ads");
    if (!text) {
        eng::Debug::logError("settings/ads: missing; ad strategy and icon addresses are empty");
        return s;
    }
    // The false turns exceptions off: broken JSON comes back as a discarded value.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        eng::Debug::logError("settings/ads: not a JSON object; ad strategy and icon addresses are empty");
        return s;
    }
    // A missing or non-string key keeps its empty address without a log line.
    if (auto it = j.find("strategyUrl"); it != j.end() && it->is_string()) s.strategyUrl = it->get<std::string>();
    if (auto it = j.find("iconUrl"); it != j.end() && it->is_string()) s.iconUrl = it->get<std::string>();
    return s;
}
