#pragma once
// Settings of the player-protection code, read once from the content file
// "settings/protection": the cipher's key and initialisation vector, the
// web server whose "Date" header is the network clock, and the publisher's
// user-agreement page. The cipher values are never logged.
#include <string>

struct ProtectionSettings {
    std::string aesKey;
    std::string aesIv;
    std::string timeServerUrl;
    std::string userAgreementUrl;

    // Read on first use; a missing or broken file gives empty values and a log line.
    static const ProtectionSettings& get();
};
