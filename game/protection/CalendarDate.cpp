/*
 * Parses, checks and prints calendar days. parse goes by text length and fixed dash positions, and
 * returns a date only if that day exists.
 */
#include "game/protection/CalendarDate.h"

#include <cstdio>
#include <ctime>

namespace {

// Takes digits only, so signs and spaces fail; out is written only on success.
bool readNumber(const std::string& s, size_t from, size_t len, int& out) {
    if (from + len > s.size()) return false;
    int v = 0;
    for (size_t i = from; i < from + len; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

}  // namespace

bool CalendarDate::isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int CalendarDate::daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month 0 or 13 gives 0 days, which also keeps the table index in range.
    if (m < 1 || m > 12) return 0;
    return (m == 2 && isLeapYear(y)) ? 29 : days[m - 1];
}

std::optional<CalendarDate> CalendarDate::parse(const std::string& text) {
    CalendarDate d;
    size_t yearLen;
    if (text.size() == 10) yearLen = 4;
    else if (text.size() == 8) yearLen = 2;
    else return std::nullopt;
    if (text[yearLen] != '-' || text[yearLen + 3] != '-') return std::nullopt;
    if (!readNumber(text, 0, yearLen, d.year) || !readNumber(text, yearLen + 1, 2, d.month) ||
        !readNumber(text, yearLen + 4, 2, d.day))
        return std::nullopt;
    // Must come before the day check, which needs the full year: "00-02-29" becomes 2000, a leap
    // year, and passes. 29 gives 2029, 30 gives 1930.
    if (yearLen == 2) d.year += d.year < 30 ? 2000 : 1900;
    if (d.year < 1) return std::nullopt;
    if (d.month < 1 || d.month > 12) return std::nullopt;
    if (d.day < 1 || d.day > daysInMonth(d.year, d.month)) return std::nullopt;
    return d;
}

CalendarDate CalendarDate::today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string CalendarDate::toString() const {
    char buf[16];
    // The remainders hold the text to ten characters, well inside buf.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year % 10000, month % 100, day % 100);
    return buf;
}
