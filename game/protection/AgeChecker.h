#pragma once
// The holder's birth date and age, read from an identity number.
#include <optional>
#include <string>

#include "game/protection/CalendarDate.h"

class AgeChecker {
public:
    // "yyyy-MM-dd" from an 18- or 15-character number (not validated), or none.
    static std::optional<std::string> GetBirthDay(const std::optional<std::string>& identityCard);
    // Whole years from the birth date to today; 0 for empty or unreadable text.
    static int CalculateAge(const std::optional<std::string>& birthDay);
    static int CalculateAge(const std::optional<std::string>& birthDay, const CalendarDate& today);
    static bool isAdult(const std::optional<std::string>& identityCard);
    static bool isAdult(const std::optional<std::string>& identityCard, const CalendarDate& today);
};
