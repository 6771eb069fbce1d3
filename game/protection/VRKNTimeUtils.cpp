/*
 * Gives the game its clock in whole seconds, compares and formats time stamps, and tests whether
 * the device's UTC date matches a time server's. Readings go through nowSeconds, so a clock set
 * with setClock moves the day tests, the countdown, the server check and the SDK bridge's time
 * alike. The check hands its result to a callback instead of returning it.
 */
#include "game/protection/VRKNTimeUtils.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/platform/Http.h"
#include "game/ads/OrvikSDKManager.h"
#include "game/protection/NetTime.h"

namespace {

// A function-local static is built on first use, so the clock can be reached during static
// initialisation, whatever the order of the files.
std::function<int64_t()>& clockSource() {
    static std::function<int64_t()> clock;
    return clock;
}

int64_t nowSeconds() {
    if (clockSource()) return clockSource()();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::vector<std::string> makeNumbers() {
    std::vector<std::string> v;
    v.reserve(1500);
    // Element i is the text of i, which lets GetNumber use the value itself as the index.
    for (int i = 0; i < 1500; ++i) v.push_back(std::to_string(i));
    return v;
}

std::vector<std::string> makeNumbersWithZeroes() {
    std::vector<std::string> v;
    for (int i = 0; i < 10; ++i) v.push_back("0" + std::to_string(i));
    return v;
}

// The SDK bridge stamps the first login with this clock.
const bool kBridgeClock = [] {
    // The lambda asks for the time at each call, so a clock set later still reaches the bridge.
    OrvikSDKManager::timeSource() = [] { return int(VRKNTimeUtils::GetNow()); };
    return true;
}();

}  // namespace

const std::vector<std::string> VRKNTimeUtils::numbers = makeNumbers();
const std::vector<std::string> VRKNTimeUtils::numbersWithZeroes = makeNumbersWithZeroes();

void VRKNTimeUtils::setClock(std::function<int64_t()> clock) { clockSource() = std::move(clock); }

int32_t VRKNTimeUtils::Now() { return int32_t(nowSeconds()); }

// The comparison is strict: 259200 seconds after t (3 * 86400) is not yet past, 259201 is.
bool VRKNTimeUtils::PassedThreeDay(int64_t t) { return t + 3 * int64_t(DAY) < Now(); }

// A recodeTime in the future gives a negative difference and so also counts as less than a day.
bool VRKNTimeUtils::LessOneDay(int64_t recodeTime) { return int64_t(GetNow()) - recodeTime < _oneDay; }

std::tm VRKNTimeUtils::GetDateTime(int64_t timeStamp) {
    std::time_t t = std::time_t(timeStamp);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

std::string VRKNTimeUtils::CounterFomat(int64_t t) {
    int64_t d = t - int64_t(Now());
    if (d < 0) d = -d;
    if (d < 0) return "错误";  // the one distance that has no absolute value
    int64_t seconds = d % 60;
    int64_t minutes = (d / 60) % 60;
    if (d < DAY) return GetNumberWithZero(minutes) + "分" + GetNumberWithZero(seconds) + "秒";
    // Hours are not split into days. For d = 93784: 93784 / 3600 = 26, 1563 % 60 = 3 and 93784 %
    // 60 = 4, giving 26小时03分04秒.
    return GetNumberWithZero(d / HOUR) + "小时" + GetNumberWithZero(minutes) + "分" + GetNumberWithZero(seconds) + "秒";
}

std::string VRKNTimeUtils::GetNumber(int64_t i) {
    if (i >= 0 && i < int64_t(numbers.size())) return numbers[size_t(i)];
    return std::to_string(i);
}

std::string VRKNTimeUtils::GetNumberWithZero(int64_t i) {
    // The table covers 0 to 9; other values are formatted, where the width of two is a minimum, so
    // 126 stays "126".
    if (i >= 0 && i < int64_t(numbersWithZeroes.size())) return numbersWithZeroes[size_t(i)];
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(i));
    return buf;
}

void VRKNTimeUtils::ServerCheck(std::function<void(bool)> callback) {
    const std::string url = NetTime::server();
    if (url.empty()) {
        eng::Debug::log("ServerCheck: no time server set");
        if (callback) callback(false);
        return;
    }
    // The callback is captured by value because the reply can arrive after ServerCheck has
    // returned.
    eng::Http::getAsync(url, NetTime::kTimeoutMs, [callback](const eng::HttpResponse& r) {
        bool same = false;
        if (!r.ok) {
            eng::Debug::log("ServerCheck: no answer (" + r.error + ")");
        } else if (auto utc = NetTime::parseDateHeader(r.header("Date"))) {
            // Read when the reply is in, not when the request goes out, so the waiting time does
            // not separate the two clocks.
            std::time_t device = std::time_t(nowSeconds());
            std::tm deviceUtc{}, netUtc{};
            gmtime_r(&device, &deviceUtc);
            std::time_t net = std::time_t(*utc);
            gmtime_r(&net, &netUtc);
            // Only the calendar day counts: 00:10 and 23:50 of one UTC day match, while 23:59:59
            // and 00:00:01 two seconds later do not.
            same = deviceUtc.tm_year == netUtc.tm_year && deviceUtc.tm_mon == netUtc.tm_mon &&
                   deviceUtc.tm_mday == netUtc.tm_mday;
        } else {
            eng::Debug::log("ServerCheck: the reply has no readable Date header");
        }
        if (callback) callback(same);
    });
}
