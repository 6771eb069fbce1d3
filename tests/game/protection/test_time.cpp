// Time stamps, day tests and the countdown text.
#include <gtest/gtest.h>

#include "game/protection/VRKNTimeUtils.h"

namespace {

// Pins the clock to one fixed second, so that day tests and countdown texts can be checked to the
// exact second at their limits. Each test runs between a SetUp that installs the fixed clock and a
// TearDown that replaces it, which keeps the frozen time out of later tests. The number and date
// tests share the fixture but pass their values in directly.
class TimeUtilsTest : public ::testing::Test {
protected:
    static constexpr int64_t kNow = 1766000000;  // a fixed "now"
    void SetUp() override {
        VRKNTimeUtils::setClock([] { return kNow; });
    }
    void TearDown() override { VRKNTimeUtils::setClock({}); }
};

TEST_F(TimeUtilsTest, DayTestsAtTheirBoundaries) {
    using T = VRKNTimeUtils;
    EXPECT_EQ(T::Now(), kNow);
    EXPECT_EQ(T::GetNow(), kNow);
    EXPECT_TRUE(T::PassedThreeDay(kNow - 3 * T::DAY - 1));
    // The limit is strict: exactly three days old has not passed yet, one second more has.
    EXPECT_FALSE(T::PassedThreeDay(kNow - 3 * T::DAY));
    EXPECT_TRUE(T::LessOneDay(kNow - 86399));
    // Exactly one day is no longer less than a day, while 86399 seconds still is.
    EXPECT_FALSE(T::LessOneDay(kNow - T::_oneDay));
    EXPECT_TRUE(T::LessOneDay(kNow + 5));  // a stamp from the future
}

TEST_F(TimeUtilsTest, CountdownTexts) {
    struct Case {
        int64_t offset;
        const char* text;
    };
    const Case cases[] = {
        {125, "02分05秒"},
        {-125, "02分05秒"},  // either side of now
        {0, "00分00秒"},
        {3600 + 61, "01分01秒"},  // under a day: minutes and seconds only
        {26 * 3600 + 3 * 60 + 4, "26小时03分04秒"},
        {86400, "24小时00分00秒"},
        {100 * 3600, "100小时00分00秒"},
    };
    // The sign of the offset is dropped. 3661 seconds loses its hour and reads 01分01秒; from 86400
    // on, hours lead and are not folded into days, so 100 hours stays 100.
    for (const Case& c : cases) EXPECT_EQ(VRKNTimeUtils::CounterFomat(kNow + c.offset), c.text) << c.offset;
}

TEST_F(TimeUtilsTest, NumberTexts) {
    using T = VRKNTimeUtils;
    EXPECT_EQ(T::GetNumberWithZero(7), "07");
    EXPECT_EQ(T::GetNumberWithZero(0), "00");
    EXPECT_EQ(T::GetNumberWithZero(10), "10");
    EXPECT_EQ(T::GetNumberWithZero(123), "123");
    EXPECT_EQ(T::GetNumber(-1), "-1");
    EXPECT_EQ(T::GetNumber(0), "0");
    EXPECT_EQ(T::GetNumber(1499), "1499");
    EXPECT_EQ(T::GetNumber(1500), "1500");
    EXPECT_EQ(T::GetNumber(int64_t(5000000000)), "5000000000");
    // With 1500 entries the last index is 1499, so the checks on 1499 and 1500 above sit on either
    // side of the table's end.
    EXPECT_EQ(T::numbers.size(), 1500u);
    EXPECT_EQ(T::numbersWithZeroes.size(), 10u);
}

TEST_F(TimeUtilsTest, LocalDateOfAStamp) {
    // std::tm counts years from 1900 and months from 0, so 70 and 0 below mean January 1970.
    std::tm t = VRKNTimeUtils::GetDateTime(0);
    // 1970-01-01 00:00 UTC is 1969-12-31 or 1970-01-01 in any zone.
    EXPECT_TRUE((t.tm_year == 70 && t.tm_mon == 0 && t.tm_mday == 1) || (t.tm_year == 69 && t.tm_mon == 11));
}

}  // namespace
