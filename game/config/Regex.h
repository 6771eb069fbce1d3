#pragma once
// A compiled PCRE2 expression (the CSV expressions need look-behind, which
// std::regex lacks). Works on bytes, so UTF-8 text passes through untouched.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class Regex {
public:
    struct Match {
        size_t begin = 0;
        size_t end = 0;
    };

    // Throws std::invalid_argument naming the pattern when it does not compile.
    explicit Regex(const std::string& pattern);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // Every match, left to right, as successive matching finds them: after an
    // empty match the search moves on one character.
    std::vector<Match> matches(std::string_view subject) const;

private:
    void* code_ = nullptr;
};
