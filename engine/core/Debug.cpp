/*
 * Keeps one process-wide log that every Debug call reaches through state() and changes or reads
 * under its mutex. A line goes to memory first, then to the file if one is set, then to standard
 * error if echo is on. Warnings and errors take the same path and carry no mark of their own.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>

#include <pthread.h>

namespace eng {
namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::string> lines;
    std::unique_ptr<std::ofstream> file;
    bool echo = std::getenv("MARKSMAN_QUIET") == nullptr;
};
LogState& state() {
    // The initialiser runs once, on first use, so the fork handlers are registered a single time.
    static LogState* s = [] {
        static LogState log;
        // A fork while another thread logs must not leave the child's log locked.
        pthread_atfork([] { log.mutex.lock(); }, [] { log.mutex.unlock(); }, [] { log.mutex.unlock(); });
        return &log;
    }();
    return *s;
}
constexpr size_t kMaxLines = 200000;
}  // namespace

void Debug::log(std::string_view line) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Drops the oldest 20,000 lines in one go at 200,000, so the costly shift of the vector comes
    // once per 20,000 lines, not on each.
    if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 10);
    s.lines.emplace_back(line);
    if (s.file) {
        *s.file << line << '\n';
        s.file->flush();
    }
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}
void Debug::logWarning(std::string_view line) { log(line); }
void Debug::logError(std::string_view line) { log(line); }

std::vector<std::string> Debug::lines() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.lines;
}
void Debug::clear() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}
// Takes no lock here: count() locks the mutex, which is not recursive.
bool Debug::contains(std::string_view fragment) { return count(fragment) > 0; }
// Counts lines, not occurrences: a line holding the fragment twice adds one.
size_t Debug::count(std::string_view fragment) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    size_t n = 0;
    for (auto& l : s.lines)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

bool Debug::setFile(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The old file closes first, so a failed open leaves no file logging.
    s.file.reset();
    if (path.empty()) return true;
    auto f = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*f) return false;
    s.file = std::move(f);
    return true;
}
void Debug::setEcho(bool echo) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

}  // namespace eng
