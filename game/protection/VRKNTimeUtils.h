#pragma once
// Unix time stamps, day tests, the countdown text with Chinese unit words,
// and the check of the device's date against the network clock.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

class VRKNTimeUtils {
public:
    static constexpr int MIN = 60;
    static constexpr int HOUR = MIN * 60;
    static constexpr int DAY = HOUR * 24;
    static constexpr int _sec4min = 60;
    static constexpr int _min4hour = 60;
    static constexpr int _hour4day = 24;
    static constexpr int _oneDay = _sec4min * _min4hour * _hour4day;
    static const std::vector<std::string> numbers;            // "0" .. "1499"
    static const std::vector<std::string> numbersWithZeroes;  // "00" .. "09"

    // Whole seconds since 1970-01-01 00:00:00 UTC.
    static int32_t Now();
    static int32_t GetNow() { return Now(); }
    static bool PassedThreeDay(int64_t t);
    static bool LessOneDay(int64_t recodeTime);
    // Local date and time of a time stamp.
    static std::tm GetDateTime(int64_t timeStamp);
    // Distance between `t` and now: "02分05秒", or with hours "26小时03分04秒".
    static std::string CounterFomat(int64_t t);
    static std::string GetNumber(int64_t i);
    static std::string GetNumberWithZero(int64_t i);
    // Calls `callback` (on the main thread, later) with whether the network
    // date equals the device's UTC date; false when the server cannot tell.
    static void ServerCheck(std::function<void(bool)> callback);

    // Tests set the clock; an empty function is the system clock.
    static void setClock(std::function<int64_t()> clock);
};
