/*
 * Turns an event into one line of key=value pairs, in the order of the parameters, and passes it
 * to the debug log. send() gets its text from formatLine(), which is static and so needs no sink
 * object.
 */
#include "game/core/LogAnalyticsSink.h"

#include "engine/core/Debug.h"

namespace {

// Texts with blanks (or none at all) are quoted so the line still splits on spaces.
std::string formatValue(const AnalyticsValue& value) {
    if (const int* number = std::get_if<int>(&value)) return std::to_string(*number);
    const std::string& text = std::get<std::string>(value);
    if (!text.empty() && text.find_first_of(" \t\"") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        // Inner quotes and backslashes are escaped so the closing quote stays recognisable: a "b"
        // becomes "a \"b\"".
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string LogAnalyticsSink::formatLine(const std::string& eventName, const AnalyticsParams& params) {
    std::string line = "analytics " + eventName;
    for (const AnalyticsParam& p : params) line += " " + p.key + "=" + formatValue(p.value);
    return line;
}

void LogAnalyticsSink::send(const std::string& eventName, const AnalyticsParams& params, bool /*isLevelSend*/) {
    eng::Debug::log(formatLine(eventName, params));
}
