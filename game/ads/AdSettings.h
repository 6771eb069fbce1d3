#pragma once
// Addresses the ad code talks to, read from the content file
// "settings/ads" so they can change without a build.
#include <string>

class AdSettings {
public:
    std::string strategyUrl;
    std::string iconUrl;

    // Missing or broken file: empty addresses and a log line.
    static AdSettings load();
};
