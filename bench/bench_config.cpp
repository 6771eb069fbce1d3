// Start-up cost of the tuning data: all nine offline tables read and parsed.
#include <benchmark/benchmark.h>

#include "engine/core/Resources.h"
#include "game/config/GoogleSheetToJson.h"

// Times two stages of the tuning data: loading the offline tables, and turning a synthetic CSV
// sheet into JSON. The tables are static, so the first benchmark clears them when done.
static void BM_LoadAllNineTables(benchmark::State& state) {
    for (auto _ : state) {
        GoogleSheetToJson::loadAllOffline();
        benchmark::DoNotOptimize(GoogleSheetToJson::localisationConfig.get());
    }
    // Reads the row count from the loaded table, so it must come before clearTables.
    state.SetLabel(std::to_string(GoogleSheetToJson::localisationConfig->localisationConfigRow.size()) + " texts");
    GoogleSheetToJson::clearTables();
}
BENCHMARK(BM_LoadAllNineTables)->Unit(benchmark::kMillisecond);

static void BM_ConvertSheet(benchmark::State& state) {
    GoogleSheetToJson conv;
    std::string csv = "ID,eng,chinese,info\n\"\"\"\"\"\",\"\"\"\"\"\",\"\"\"\"\"\",IGNORE\n";
    // Each row holds a quoted comma and a line break inside a cell, so the cells are joined before
    // conversion.
    for (int i = 0; i < 200; ++i)
        csv += "#key_" + std::to_string(i) + ",\"Text, with comma\",\"\xE6\x96\x87\xE6\x9C\xAC\nline\",note\n";
    for (auto _ : state) benchmark::DoNotOptimize(conv.ConvertToArrayJson(conv.JoinMultilineCells(csv)));
}
BENCHMARK(BM_ConvertSheet)->Unit(benchmark::kMillisecond);
