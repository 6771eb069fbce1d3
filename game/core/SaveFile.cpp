#include "game/core/SaveFile.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Debug.h"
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

}  // namespace

std::string SaveFile::path() { return eng::Paths::persistentDataPath() + "/" + GameSetting::GameFileName; }

Save SaveFile::read() {
    const std::string file = path();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return Save();

    std::string bytes, why;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        eng::Debug::logError("Save file " + file + " cannot be read (" + ec.message() + "); using a new record");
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
    std::string aside = setAside(file);
    if (aside.empty())
        eng::Debug::logError("Save file " + file + " is damaged (" + why +
                             "); it could not be kept aside; using a new record");
    else
        eng::Debug::logError("Save file " + file + " is damaged (" + why + "); kept it as " + aside +
                             " and started from a new record");
    return Save();
}

Save SaveFile::readRepaired() {
    Save save = read();
    if (save.repair()) write(save);
    return save;
}

bool SaveFile::write(const Save& save) {
    const std::string file = path();
    if (!eng::Paths::writeFileAtomic(file, SaveSerializer::toBytes(save))) {
        eng::Debug::logError("Save file " + file + " was not written; the previous one is kept");
        return false;
    }
    return true;
}

bool SaveFile::reset() { return write(Save()); }
