/*
 * Gives a benchmark an empty data folder, named from the caller's prefix and the process id.
 */
#include "BenchDataFolder.h"

#include <filesystem>
#include <stdexcept>

#include <unistd.h>

#include "engine/platform/AsyncFileWriter.h"
#include "engine/platform/Paths.h"

namespace bench {

void freshDataFolder(const std::string& name) {
    eng::AsyncFileWriter::flush();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    // This call sets ec anew, so the check below reports its result, not the removal's.
    std::filesystem::create_directories(dir, ec);
    if (ec) throw std::runtime_error("cannot make the data folder " + dir.string() + ": " + ec.message());
    eng::Paths::setPersistentDataPath(dir.string());
}

}  // namespace bench
