// The network clock against a loopback HTTPS server: the Date header read,
// and every way the server can fail falling back to the device clock.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "engine/core/Debug.h"
#include "engine/platform/Http.h"
#include "game/ads/OrvikSDKManager.h"
#include "game/protection/NetTime.h"
#include "game/protection/VRKNTimeUtils.h"
#include "support/EngineTest.h"
#include "support/TlsTestServer.h"

namespace {

// Pins the device clock to one instant and lets a local TLS server answer with a Date header, so
// the network time and the device time can be made to agree, differ or fail at will.
// GetNetDateTime is called directly, while ServerCheck answers through a callback that the fixture
// pumps for. The clock, the CA bundle and the server override are shared static state: tests set
// them before asking for the time, and TearDown resets them.
constexpr int64_t kNow = 1766000000;  // Wed, 17 Dec 2025 19:33:20 GMT

class NetTimeTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        VRKNTimeUtils::setClock([] { return kNow; });
    }
    void TearDown() override {
        // Requests are cancelled before the settings they were started with are reset. Leftover
        // settings would carry over into the next test.
        eng::Http::cancelAll();
        eng::Http::setCaBundle("");
        NetTime::serverOverride().clear();
        VRKNTimeUtils::setClock({});
        test::EngineTest::TearDown();
    }
    // Waits (real time) for ServerCheck's answer.
    std::optional<bool> serverCheck() {
        // Stays empty if the callback never comes, and an empty optional equals neither true nor
        // false, so a missing answer fails either expectation.
        std::optional<bool> answer;
        VRKNTimeUtils::ServerCheck([&](bool same) { answer = same; });
        // Longer than the slowest case, whose reply is held back for 3.6 s.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
        while (!answer && std::chrono::steady_clock::now() < until) {
            eng::Http::deliverCompleted();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return answer;
    }
    // Expected values go through the same local-time conversion, so the tests do not depend on the
    // machine's time zone.
    static std::tm local(int64_t secs) { return VRKNTimeUtils::GetDateTime(secs); }
};

TEST(NetTimeHeader, ReadsImfDatesAndRefusesAnythingElse) {
    EXPECT_EQ(NetTime::parseDateHeader("Wed, 17 Dec 2025 19:33:20 GMT"), kNow);
    EXPECT_EQ(NetTime::parseDateHeader("Thu, 01 Jan 1970 00:00:00 GMT"), 0);
    // Apart from the first two, each string strays from the accepted form in one place: no zone,
    // another zone, an impossible day, an unknown month, hour 25, extra text. 31 February must be
    // refused, not rolled over to 3 March.
    for (const char* bad : {"", "yesterday", "Wed, 17 Dec 2025 19:33:20", "Wed, 17 Dec 2025 19:33:20 CET",
                            "Wed, 31 Feb 2025 10:00:00 GMT", "Wed, 17 Foo 2025 19:33:20 GMT",
                            "Wed, 17 Dec 2025 25:33:20 GMT", "Wed, 17 Dec 2025 19:33:20 GMT trailing"})
        EXPECT_FALSE(NetTime::parseDateHeader(bad)) << bad;
}

TEST_F(NetTimeTest, TheDateHeaderGivesTheLocalTime) {
    test::TlsTestServer server(dataDir());
    server.setReply("/", {200, "hi", {{"Date", "Wed, 17 Dec 2025 19:33:20 GMT"}}, 0});
    eng::Http::setCaBundle(server.caFile());
    NetTime::serverOverride() = server.url("/");
    EXPECT_EQ(NetTime::format(NetTime::GetNetDateTime()), NetTime::format(local(kNow)));
    // The device clock shows the same instant, so the times above would match after a fallback
    // too. A true answer here shows that the header was read, since the failure cases below all
    // answer false.
    EXPECT_EQ(serverCheck(), true);
}

TEST_F(NetTimeTest, ADeviceClockADayAheadFailsTheServerCheck) {
    // 86400 seconds is one day; the server's header stays at kNow.
    VRKNTimeUtils::setClock([] { return kNow + 86400; });
    test::TlsTestServer server(dataDir());
    server.setReply("/", {200, "hi", {{"Date", "Wed, 17 Dec 2025 19:33:20 GMT"}}, 0});
    eng::Http::setCaBundle(server.caFile());
    NetTime::serverOverride() = server.url("/");
    EXPECT_EQ(serverCheck(), false);
}

struct FailCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs;
    bool trusted;
    const char* log;
};

class NetTimeFallbackTest : public NetTimeTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(NetTimeFallbackTest, FallsBackToTheDeviceClockWithALogLine) {
    const FailCase& c = GetParam();
    test::TlsTestServer server(dataDir());
    server.setReply("/", {200, "hi", c.headers, c.delayMs});
    // Without the server's CA the TLS connection is not accepted, so a correct Date header never
    // gets read.
    if (c.trusted) eng::Http::setCaBundle(server.caFile());
    NetTime::serverOverride() = server.url("/");
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(NetTime::format(NetTime::GetNetDateTime()), NetTime::format(local(kNow))) << c.name;
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(eng::Debug::contains(c.log)) << c.name;
    if (c.delayMs > 0) {
        // Only the silent case gets here. Its reply is due at 3600 ms, yet the log must say there
        // was no answer, so the wait has to end by time-out and not by the reply.
        EXPECT_GE(took, std::chrono::milliseconds(2900)) << "gave up before the time-out";
        EXPECT_LT(took, std::chrono::milliseconds(4500));
    }
    // An unreachable or unreadable server fails the check even though the device clock is right.
    EXPECT_EQ(serverCheck(), false) << c.name;
}

// The log text tells a reply without a usable date from no reply at all. The names become part of
// the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Failures, NetTimeFallbackTest,
    ::testing::Values(FailCase{"noHeader", {}, 0, true, "no readable Date header"},
                      FailCase{"malformed", {{"Date", "tomorrow at noon"}}, 0, true, "no readable Date header"},
                      FailCase{"untrusted", {{"Date", "Wed, 17 Dec 2025 19:33:20 GMT"}}, 0, false, "no answer"},
                      FailCase{"silent", {{"Date", "Wed, 17 Dec 2025 19:33:20 GMT"}}, 3600, true, "no answer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetTimeTest, TheSdkBridgeStampsTheFirstLoginWithTheProtectionClock) {
    // No server is set up here: the value comes from the clock pinned in SetUp.
    EXPECT_EQ(OrvikSDKManager::GetTimeStamp(), kNow);
}

}  // namespace
