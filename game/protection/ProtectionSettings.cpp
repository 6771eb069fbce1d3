/*
 * Loads the protection settings from JSON on the first get and keeps them for the run, so later
 * edits to the file go unnoticed.
 */
#include "game/protection/ProtectionSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

namespace {

ProtectionSettings load() {
    ProtectionSettings s;
    auto text = eng::Resources::loadText("settings/protection");
    if (!text) {
        eng::Debug::logError("settings/protection: missing; cipher and network clock are off");
        return s;
    }
    // The false turns exceptions off: bad JSON comes back as a discarded value, tested next.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        eng::Debug::logError("settings/protection: not a JSON object; cipher and network clock are off");
        return s;
    }
    auto str = [&](const char* key, std::string& out) {
        // A missing key or a value that is not a string leaves the field empty without a log line.
        if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
    };
    str("aesKey", s.aesKey);
    str("aesIv", s.aesIv);
    str("timeServerUrl", s.timeServerUrl);
    str("userAgreementUrl", s.userAgreementUrl);
    return s;
}

}  // namespace

const ProtectionSettings& ProtectionSettings::get() {
    // A function-local static is initialised once, even with several threads calling.
    static const ProtectionSettings settings = load();
    return settings;
}
