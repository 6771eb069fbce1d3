#pragma once
// One sheet of the tuning spreadsheet: its sheet link and the cache file the
// converted JSON is written to.
#include <string>

struct RecordInfo {
    std::string Url;
    std::string Asset;
};
