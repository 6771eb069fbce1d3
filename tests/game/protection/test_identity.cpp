// Identity numbers, birth dates and ages.
#include <gtest/gtest.h>

#include "game/protection/AgeChecker.h"
#include "game/protection/IDCardValidation.h"

namespace {

// A valid 18-character number for the given 17 digits.
std::string withCheck(const std::string& first17) {
    // One weight for each of the 17 digits. For 11010519491231002 the weighted sum is 167, and 167
    // % 11 = 2 picks the 'x' at index 2 of the table below.
    static const int w[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    // Expects at least 17 characters, all digits; nothing here checks that.
    for (int i = 0; i < 17; ++i) sum += (first17[size_t(i)] - '0') * w[i];
    return first17 + "10x98765432"[sum % 11];
}

struct IdCase {
    const char* what;
    std::string id;
    bool valid;
};

TEST(IDCardValidation, ValidAndInvalidNumbers) {
    const std::string good = withCheck("11010519491231002");  // check character "X"
    // The upper-case row below only means something if this number really ends in the letter.
    ASSERT_EQ(good.back(), 'x');
    std::string upper = good;
    upper.back() = 'X';
    std::string wrongCheck = withCheck("44030119900307123");
    // Swaps in a digit sure to differ from the right one. Here the sum is 232, 232 % 11 = 1 gives
    // '0', so it becomes '1'.
    wrongCheck.back() = wrongCheck.back() == '0' ? '1' : '0';
    // Rows built by withCheck carry a matching check character, so a refusal there must come from
    // the province, the leading zero or the date. The 15-digit form has no check character, and
    // its two-digit year belongs to the 1900s: 800229 is a real day in 1980, while 000229 falls in
    // 1900, which was no leap year.
    const IdCase cases[] = {
        {"18 with lower-case x check", good, true},
        {"18 with upper-case X check", upper, true},
        {"18 with a digit check", withCheck("44030119900307123"), true},
        {"province 91 is listed", withCheck("91030119900307123"), true},
        {"province 10 is not listed", withCheck("10030119900307123"), false},
        {"wrong check character", wrongCheck, false},
        {"a letter among the first 17", "11010519A91231002X", false},
        {"x in the middle", "1101051949x231002X", false},
        {"leading zero", withCheck("01010519491231002"), false},
        {"30 February", withCheck("11010520000230002"), false},
        {"29 February of a leap year", withCheck("11010520000229002"), true},
        {"29 February of 1900", withCheck("11010519000229002"), false},
        {"month 13", withCheck("11010519901301002"), false},
        {"day 00", withCheck("11010519900100002"), false},
        {"15 digits", "110105491231002", true},
        {"15 digits, 29 Feb 1980", "110105800229002", true},
        {"15 digits, 29 Feb 00: 1900 had none", "111491000229100", false},
        {"15 digits, bad date", "110105491331002", false},
        {"15 digits, letter", "11010549123100X", false},
        {"15 digits, unknown province", "100105491231002", false},
        {"length 16", "1101054912310021", false},
        {"empty", "", false},
        {"spaces", "11010519491231002 ", false},
        {"signs", "+1010519491231002X", false},
    };
    for (const IdCase& c : cases) EXPECT_EQ(IDCardValidation::CheckIDCard(c.id), c.valid) << c.what << ": " << c.id;
    EXPECT_FALSE(IDCardValidation::CheckIDCard(std::nullopt));
}

TEST(AgeChecker, BirthDaysFromBothForms) {
    // The date is eight digits from index 6 in the long form and six in the short one, where 19 is
    // put in front. This number's check character does not match its digits (they call for 6, not
    // 7), so reading the birth date does not depend on a valid check.
    EXPECT_EQ(AgeChecker::GetBirthDay(std::string("110105198001010017")), "1980-01-01");
    EXPECT_EQ(AgeChecker::GetBirthDay(std::string("110105800101001")), "1980-01-01");
    EXPECT_FALSE(AgeChecker::GetBirthDay(std::string("1234")));
    EXPECT_FALSE(AgeChecker::GetBirthDay(std::string("")));
    EXPECT_FALSE(AgeChecker::GetBirthDay(std::nullopt));
}

struct AgeCase {
    const char* born;
    CalendarDate today;
    int age;
};

// The age is the difference in years, less one while month and day are still before the birthday.
// The 30 May and 1 July rows catch a comparison by day alone: 30 is past 15 but the month is too
// early, and 1 is below 15 but the month is later. A date that cannot be read gives 0.
TEST(AgeChecker, WholeYearsAroundBirthdays) {
    const AgeCase cases[] = {
        {"2008-06-15", {2026, 6, 15}, 18},  // the 18th birthday itself
        {"2008-06-15", {2026, 6, 14}, 17},  // the day before
        {"2008-06-15", {2026, 5, 30}, 17},
        {"2008-06-15", {2026, 7, 1}, 18},
        {"2008-02-29", {2026, 2, 28}, 17},  // leap-day birthdays come on 1 March
        {"2008-02-29", {2026, 3, 1}, 18},
        {"2008-02-29", {2028, 2, 29}, 20},
        {"not a date", {2026, 1, 1}, 0},
        {"2008-13-01", {2026, 1, 1}, 0},
    };
    for (const AgeCase& c : cases) EXPECT_EQ(AgeChecker::CalculateAge(std::string(c.born), c.today), c.age) << c.born;
    EXPECT_EQ(AgeChecker::CalculateAge(std::string("")), 0);
    EXPECT_EQ(AgeChecker::CalculateAge(std::nullopt), 0);
}

TEST(AgeChecker, AdultFromTheNumber) {
    // Born on 2008-06-15, so the two dates below lie on either side of turning 18.
    const std::string id = withCheck("11010520080615001");
    EXPECT_TRUE(AgeChecker::isAdult(id, {2026, 6, 15}));
    EXPECT_FALSE(AgeChecker::isAdult(id, {2026, 6, 14}));
    // The check runs on today's date too.
    CalendarDate today = CalendarDate::today();
    char born[16];
    // In February the day is set to 1, because 29 February has no counterpart 30 years earlier
    // when that year is not a leap year. The first is never later than today, so the age is still
    // a full 30.
    std::snprintf(born, sizeof born, "%04d%02d%02d", today.year - 30, today.month, today.month == 2 ? 1 : today.day);
    EXPECT_TRUE(AgeChecker::isAdult(withCheck(std::string("110105") + born + "001")));
    // A number without a readable birth date counts as a minor.
    EXPECT_FALSE(AgeChecker::isAdult(std::string("garbage")));
}

}  // namespace
