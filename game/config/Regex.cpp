#include "game/config/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <stdexcept>

namespace {
pcre2_code* code(void* p) { return static_cast<pcre2_code*>(p); }
}  // namespace

Regex::Regex(const std::string& pattern) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), 0, &errorCode, &errorOffset,
                          nullptr);
    if (!code_) {
        PCRE2_UCHAR text[256];
        pcre2_get_error_message(errorCode, text, sizeof text);
        throw std::invalid_argument("bad regular expression '" + pattern + "' at " + std::to_string(errorOffset) +
                                    ": " + reinterpret_cast<const char*>(text));
    }
}

Regex::~Regex() { pcre2_code_free(code(code_)); }

std::vector<Regex::Match> Regex::matches(std::string_view subject) const {
    std::vector<Match> out;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code(code_), nullptr), pcre2_match_data_free);
    auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
    size_t start = 0;
    uint32_t options = 0;
    while (start <= subject.size()) {
        int rc = pcre2_match(code(code_), text, subject.size(), start, options, data.get(), nullptr);
        if (rc == PCRE2_ERROR_NOMATCH) {
            if (options == 0) break;
            // No non-empty match where the empty one was: step past it.
            options = 0;
            ++start;
            continue;
        }
        if (rc < 0) break;  // match limit or similar: stop with what was found
        PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
        out.push_back({ov[0], ov[1]});
        start = ov[1];
        // After an empty match, look for a non-empty one at the same place first.
        options = ov[0] == ov[1] ? (PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED) : 0;
    }
    return out;
}
