// The ad strategy: reading the document, the defaults, and the fetch from
// an HTTPS server with every way it can fail.
#include "AdsFixture.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/TlsTestServer.h"
#include "game/ads/AdsTime.h"

using namespace eng;

namespace {

// A port on 127.0.0.1 where nothing listens.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which makes bind pick a free one. Closing the
    // socket afterwards leaves that port without a listener, so a connection to it is refused at
    // once instead of timing out.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // getsockname reads this as the size of the buffer and then overwrites it, so it must be set
    // before the call.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // The port is stored in network byte order; the URL needs it as an ordinary number.
    return ntohs(addr.sin_port);
}

TEST(AdsTimeParse, ReadsEveryKeyAndKeepsZeroForMissingOnes) {
    auto t = AdsTime::parse(R"({"status":"ok","ivTime":15,"ivTag":true,"bannerTag":false,"bannerTime":9,
        "FullAdTag":true,"FullAdTime":33,"messageAdTag":true,"messageTime":4,"nativeBannerTag":true,
        "nativeBannerTime":5,"touchMiss":100,"FeedAd":true,"FeedAdTime":1.5,"loadIconAd":true})");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->status, "ok");
    EXPECT_EQ(t->ivTime, 15);
    EXPECT_TRUE(t->ivTag);
    EXPECT_FALSE(t->bannerTag);
    EXPECT_EQ(t->FullAdTime, 33);
    EXPECT_TRUE(t->messageAdTag);
    EXPECT_EQ(t->touchMiss, 100);
    EXPECT_TRUE(t->FeedAd);
    EXPECT_FLOAT_EQ(t->FeedAdTime, 1.5f);
    EXPECT_TRUE(t->loadIconAd);

    // Missing keys become zero or false, not the values of defaults(): here ivTime is 0 and
    // bannerTag false, where the defaults have 20 and true. A server that sends a partial document
    // therefore switches off what it leaves out.
    auto partial = AdsTime::parse(R"({"ivTag":true})");
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial->ivTag);
    EXPECT_EQ(partial->ivTime, 0);
    EXPECT_FALSE(partial->bannerTag);
}

// One bad key refuses the whole document. Numbers in quotes, numbers for booleans, fractions for
// whole numbers and values too big for an int (99999999999 against 2147483647) are refused, not
// converted.
TEST(AdsTimeParse, RepliesOfTheWrongShapeAreRefused) {
    const char* cases[] = {
        "", "<html>503 Service Unavailable</html>", "[1,2,3]", "\"ivTime\"", "{\"ivTime\":\"20\"}",
        "{\"ivTag\":1}", "{\"ivTime\":20.5}", "{\"touchMiss\":99999999999}", "{\"status\":5}", "{\"ivTime\":20",
    };
    for (const char* c : cases) {
        // Fresh for each case, so a reason left by the previous one cannot satisfy the check.
        std::string why;
        EXPECT_FALSE(AdsTime::parse(c, &why)) << c;
        EXPECT_FALSE(why.empty()) << c;
    }
}

TEST(AdsTimeParse, DefaultsSwitchOnBannersInterstitialsAndFullScreenOnly) {
    AdsTime d = AdsTime::defaults();
    EXPECT_TRUE(d.bannerTag);
    EXPECT_EQ(d.bannerTime, 20);
    EXPECT_FALSE(d.nativeBannerTag);
    EXPECT_EQ(d.nativeBannerTime, 30);
    EXPECT_TRUE(d.ivTag);
    EXPECT_EQ(d.ivTime, 20);
    EXPECT_TRUE(d.FullAdTag);
    EXPECT_EQ(d.FullAdTime, 40);
    EXPECT_FALSE(d.messageAdTag);
    EXPECT_FALSE(d.FeedAd);
    EXPECT_FALSE(d.loadIconAd);
    EXPECT_EQ(d.touchMiss, 0);
}

class StrategyFetchTest : public test::AdsTest {};

TEST_F(StrategyFetchTest, AStrategyFromTheServerIsAppliedThenBannerAndNativeLoad) {
    test::TlsTestServer server(dataDir());
    server.setReply("/strategy.json", {200, R"({"ivTag":false,"ivTime":7,"bannerTag":true,"messageAdTag":true,"touchMiss":55})", {}, 0});
    // Must be set before makeBridge, which activates the bridge and so lets the fetch begin.
    Http::setCaBundle(server.caFile());
    OrvikSDKManager* b = makeBridge(server.url("/strategy.json"));
    ASSERT_TRUE(waitForStrategy(b, 5));
    EXPECT_FALSE(b->adsTime->ivTag);
    EXPECT_EQ(b->adsTime->ivTime, 7);
    EXPECT_EQ(b->adsTime->touchMiss, 55);
    EXPECT_FALSE(Debug::contains("ad strategy fetch failed"));
    EXPECT_TRUE(Debug::contains("ad strategy: ivTag=false ivTime=7"));
    EXPECT_EQ(sdk().callCount("loadBannerAd"), 1u);
    // The native load depends on messageAdTag, which this document turns on and the defaults leave
    // off.
    EXPECT_EQ(sdk().callCount("loadTemplateAd"), 1u);
    EXPECT_EQ(server.requests().size(), 1u);
}

// The status, body and delay describe the server's reply. Without trust the server's certificate
// stays out of the CA bundle; with refused the bridge is sent to a closed port and the reply is
// never used.
struct FailureCase {
    const char* name;
    int status;
    const char* body;
    int delayMs;
    bool trust;
    bool refused;
};

class StrategyFallbackTest : public test::AdsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StrategyFallbackTest, AnyFailureFallsBackToTheDefaultsWithALogLine) {
    const FailureCase& c = GetParam();
    test::TlsTestServer server(dataDir());
    server.setReply("/strategy.json", {c.status, c.body, {}, c.delayMs});
    if (c.trust) Http::setCaBundle(server.caFile());
    std::string url = c.refused ? "https://127.0.0.1:" + std::to_string(closedPort()) + "/s"
                                : server.url("/strategy.json");
    auto started = std::chrono::steady_clock::now();
    OrvikSDKManager* b = makeBridge(url);
    // The limit of 8 seconds has to exceed both the 5-second time-out and the 6.5-second reply of
    // the slow case.
    ASSERT_TRUE(waitForStrategy(b, 8));
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(Debug::contains("ad strategy fetch failed")) << c.name;
    AdsTime d = AdsTime::defaults();
    // The valid bodies of the failing cases carry ivTime 1 and the default is 20, so a reply
    // accepted by mistake shows up here.
    EXPECT_EQ(b->adsTime->ivTime, d.ivTime);
    EXPECT_EQ(b->adsTime->FullAdTime, d.FullAdTime);
    EXPECT_TRUE(b->adsTime->bannerTag);
    EXPECT_FALSE(b->adsTime->FeedAd);
    // The banner still loads on the defaults.
    EXPECT_EQ(sdk().callCount("loadBannerAd"), 1u);
    if (c.delayMs > 0) {
        EXPECT_GE(took, std::chrono::milliseconds(4500)) << "gave up before the 5-second time-out";
        EXPECT_LT(took, std::chrono::milliseconds(7000));
    }
}

// The case name becomes the end of the test name, so it must be unique and contain only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Failures, StrategyFallbackTest,
    ::testing::Values(FailureCase{"timeout", 200, R"({"ivTime":1})", 6500, true, false},
                      FailureCase{"refused", 200, "", 0, true, true},
                      FailureCase{"untrusted", 200, R"({"ivTime":1})", 0, false, false},
                      FailureCase{"garbage", 200, "<html>oops</html>", 0, true, false},
                      FailureCase{"wrongShape", 200, R"({"ivTime":"soon"})", 0, true, false},
                      FailureCase{"serverError", 500, R"({"ivTime":1})", 0, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
