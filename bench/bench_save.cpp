// Cost of the progress record: encoding and decoding it in the save file's
// format, and a full write and read of the file (target under 0.2 ms each).
#include <benchmark/benchmark.h>

#include <filesystem>

#include <unistd.h>

#include "Allocations.h"
#include "engine/core/Debug.h"
#include "engine/platform/Paths.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveSerializer.h"

namespace {

Save played() {
    Save s;
    s.money = 123456;
    s.token = 88;
    s.currConstact = 11;
    s.currLevel = 95;
    s.keyPicked = "9|level_27,10|level_35";
    (*s.HeroData)[2] = "H_3,7,2,[open|open|close],[prk_health|prk_hdHunter|close|close|close|close]";
    return s;
}

// A private data folder for the file cases.
struct DataDir {
    DataDir() {
        dir = (std::filesystem::temp_directory_path() / ("marksman-bench-save-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        eng::Paths::setPersistentDataPath(dir);
        eng::Debug::setEcho(false);
    }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

// Into a buffer kept from record to record, as a caller that encodes often does.
void BM_SaveEncode(benchmark::State& state) {
    Save s = played();
    std::string bytes;
    SaveSerializer::toBytes(s, bytes);
    const long long before = benchAllocations();
    for (auto _ : state) {
        SaveSerializer::toBytes(s, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["allocs_per_call"] = double(benchAllocations() - before) / double(state.iterations());
}
BENCHMARK(BM_SaveEncode)->Unit(benchmark::kMicrosecond);

void BM_SaveDecode(benchmark::State& state) {
    std::string bytes = SaveSerializer::toBytes(played());
    benchmark::DoNotOptimize(SaveSerializer::fromBytes(bytes, nullptr));
    const long long before = benchAllocations();
    for (auto _ : state) benchmark::DoNotOptimize(SaveSerializer::fromBytes(bytes, nullptr));
    // The record's own strings and lists are all that is allocated.
    state.counters["allocs_per_call"] = double(benchAllocations() - before) / double(state.iterations());
    state.SetLabel(std::to_string(bytes.size()) + " bytes");
}
BENCHMARK(BM_SaveDecode)->Unit(benchmark::kMicrosecond);

// Includes the temporary file, its flush to the disk and the rename.
void BM_SaveFileWrite(benchmark::State& state) {
    DataDir d;
    Save s = played();
    for (auto _ : state) benchmark::DoNotOptimize(SaveFile::write(s));
}
BENCHMARK(BM_SaveFileWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveFileRead(benchmark::State& state) {
    DataDir d;
    SaveFile::write(played());
    for (auto _ : state) benchmark::DoNotOptimize(SaveFile::read());
}
BENCHMARK(BM_SaveFileRead)->Unit(benchmark::kMicrosecond);

}  // namespace
