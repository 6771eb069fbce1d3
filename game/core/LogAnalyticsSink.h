#pragma once
// The game's analytics sink: one debug-log line per event and nothing sent
// anywhere else, e.g. "analytics level_finish level_number=3 result=win ...".
#include "game/core/AnalyticsSink.h"

class LogAnalyticsSink : public AnalyticsSink {
public:
    void send(const std::string& eventName, const AnalyticsParams& params, bool isLevelSend) override;

    // The line written for an event.
    static std::string formatLine(const std::string& eventName, const AnalyticsParams& params);
};
