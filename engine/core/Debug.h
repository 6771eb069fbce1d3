#pragma once
// The debug log: plain text lines, kept in memory for tests and optionally
// written to a file and echoed to standard error. Any thread may log (HTTP
// requests and the save writer run on their own); each line stays whole.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Debug {
public:
    static void log(std::string_view line);
    static void logWarning(std::string_view line);
    static void logError(std::string_view line);

    // A copy of the lines written since the last clear (the newest 200,000 at most).
    static std::vector<std::string> lines();
    static void clear();
    static bool contains(std::string_view fragment);
    static size_t count(std::string_view fragment);

    // Also append every line to this file; empty path stops it. False when
    // the file cannot be opened.
    static bool setFile(const std::string& path);
    static void setEcho(bool echo);
};

}  // namespace eng
