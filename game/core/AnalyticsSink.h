#pragma once
// Where analytics events go. StaticFunction::SendEvent hands every event to
// the installed sink; this game's default sink only writes a log line.
#include <string>
#include <variant>
#include <vector>

// Parameter values are whole numbers or texts; the receiving side tells them apart.
using AnalyticsValue = std::variant<int, std::string>;

struct AnalyticsParam {
    std::string key;
    AnalyticsValue value;
    bool operator==(const AnalyticsParam&) const = default;
};

// Kept in the order the sender built it, so log lines read the same every run.
using AnalyticsParams = std::vector<AnalyticsParam>;

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // isLevelSend marks the level controller's own level events.
    virtual void send(const std::string& eventName, const AnalyticsParams& params, bool isLevelSend) = 0;
};
