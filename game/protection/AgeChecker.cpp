/*
 * Cuts the birth date out of the number by position, parses it with CalendarDate and counts full
 * years; isAdult chains these steps.
 */
#include "game/protection/AgeChecker.h"

std::optional<std::string> AgeChecker::GetBirthDay(const std::optional<std::string>& card) {
    if (!card || card->empty()) return std::nullopt;
    const std::string& s = *card;
    if (s.size() == 18) return s.substr(6, 4) + "-" + s.substr(10, 2) + "-" + s.substr(12, 2);
    if (s.size() == 15) return "19" + s.substr(6, 2) + "-" + s.substr(8, 2) + "-" + s.substr(10, 2);
    return std::nullopt;
}

int AgeChecker::CalculateAge(const std::optional<std::string>& birthDay) {
    return CalculateAge(birthDay, CalendarDate::today());
}

int AgeChecker::CalculateAge(const std::optional<std::string>& birthDay, const CalendarDate& today) {
    if (!birthDay || birthDay->empty()) return 0;
    auto born = CalendarDate::parse(*birthDay);
    if (!born) return 0;
    int age = today.year - born->year;
    // Takes a year off until the birthday comes: born 2000-06-15, the age on 2018-06-14 is 18 - 1
    // = 17, and 18 a day later.
    if (today.month < born->month || (today.month == born->month && today.day < born->day)) --age;
    return age;
}

bool AgeChecker::isAdult(const std::optional<std::string>& card) { return isAdult(card, CalendarDate::today()); }

bool AgeChecker::isAdult(const std::optional<std::string>& card, const CalendarDate& today) {
    // An unreadable number gives age 0 and so counts as not adult.
    return CalculateAge(GetBirthDay(card), today) > 17;
}
