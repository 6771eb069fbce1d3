#pragma once
// A calendar day read from "yyyy-MM-dd" or "yy-MM-dd" text. Two-digit years
// fall in 1930-2029, the usual window for such numbers.
#include <optional>
#include <string>

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;

    static std::optional<CalendarDate> parse(const std::string& text);
    // Today by the device's local clock.
    static CalendarDate today();
    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);
    std::string toString() const;  // "yyyy-MM-dd"

    bool operator==(const CalendarDate&) const = default;
};
