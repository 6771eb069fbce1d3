#include "game/core/SaveFile.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

#include <signal.h>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/platform/AsyncFileWriter.h"
#include "engine/platform/Paths.h"
#include "game/core/GameSetting.h"
#include "game/core/SaveSerializer.h"

namespace {

// The damaged file keeps its bytes under a free name beside it.
std::string setAside(const std::string& file) {
    namespace fs = std::filesystem;
    std::string aside = file + ".corrupt";
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n) aside = file + ".corrupt." + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) {
        fs::copy_file(file, aside, fs::copy_options::overwrite_existing, ec);
        if (ec) return std::string();
    }
    return aside;
}

// Crash-loop guard. Before a start reads the file it leaves a marker with its
// process id beside it, and removes it at its first level frame. A marker of
// a process that is gone means that start died in between, perhaps because
// of what it read: the next start keeps that file aside instead of dying the
// same way on every start.
struct StartGuard {
    std::mutex mutex;
    std::atomic<bool> completed{false};
    std::set<std::string> ours;  // markers this process left
};
StartGuard& guard() {
    static StartGuard g;
    return g;
}

std::string markerOf(const std::string& file) { return file + ".reading"; }

bool processAlive(long pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

// True when the file may be read; false when it was left by a start that died.
bool passGuard(const std::string& file) {
    StartGuard& g = guard();
    std::lock_guard lock(g.mutex);
    if (g.ours.count(file)) return true;
    const std::string marker = markerOf(file);
    std::string text;
    std::error_code ec;
    if (std::filesystem::exists(marker, ec) && eng::Paths::readFile(marker, text, 64)) {
        long pid = std::atol(text.c_str());
        if (pid != long(::getpid()) && !processAlive(pid)) {
            std::filesystem::remove(marker, ec);
            return false;
        }
    }
    if (g.completed) return true;
    // No fsync: the marker only has to outlive this process, not the machine.
    std::ofstream out(marker, std::ios::trunc);
    out << ::getpid();
    if (out) g.ours.insert(file);
    return true;
}

void logSetAside(const std::string& file, const std::string& why) {
    std::string aside = setAside(file);
    if (aside.empty())
        eng::Debug::logError("Save file " + file + " is damaged (" + why +
                             "); it could not be kept aside; using a new record");
    else
        eng::Debug::logError("Save file " + file + " is damaged (" + why + "); kept it as " + aside +
                             " and started from a new record");
}

}  // namespace

std::string SaveFile::path() { return eng::Paths::persistentDataPath() + "/" + GameSetting::GameFileName; }

Save SaveFile::read() {
    const std::string file = path();
    std::string bytes, why;
    // A record still on its way to the disk is the newest one.
    if (eng::AsyncFileWriter::pending(file, bytes)) {
        if (auto save = SaveSerializer::fromBytes(bytes, &why)) return *save;
    }
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return Save();

    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        eng::Debug::logError("Save file " + file + " cannot be read (" + ec.message() + "); using a new record");
        return Save();
    }
    if (!passGuard(file)) {
        logSetAside(file, "the last start read it and stopped before its first level frame");
        return Save();
    }
    if (size > kMaxFileBytes) {
        why = "file of " + std::to_string(size) + " bytes is too large";
    } else if (!eng::Paths::readFile(file, bytes, kMaxFileBytes)) {
        eng::Debug::logError("Save file " + file + " cannot be read; using a new record");
        return Save();
    } else if (auto save = SaveSerializer::fromBytes(bytes, &why)) {
        return *save;
    }
    logSetAside(file, why);
    return Save();
}

Save SaveFile::readRepaired() {
    Save save = read();
    if (save.repair()) write(save);
    return save;
}

bool SaveFile::write(const Save& save) {
    const std::string file = path();
    try {
        eng::AsyncFileWriter::submit(file, SaveSerializer::toBytes(save),
                                     "Save file " + file + " was not written; the previous one is kept");
    } catch (const std::exception& e) {
        eng::Debug::logError("Save file " + file + " was not written (" + e.what() + "); the previous one is kept");
        return false;
    }
    return true;
}

bool SaveFile::flush() { return eng::AsyncFileWriter::flush(); }

bool SaveFile::reset() { return write(Save()); }

void SaveFile::startCompleted() {
    StartGuard& g = guard();
    if (g.completed) return;
    std::lock_guard lock(g.mutex);
    g.completed = true;
    std::error_code ec;
    for (const std::string& file : g.ours) std::filesystem::remove(markerOf(file), ec);
    g.ours.clear();
}
