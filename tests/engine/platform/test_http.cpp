// The HTTP client against a loopback HTTPS server with its own authority.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/platform/Http.h"
#include "support/EngineTest.h"
#include "support/TlsTestServer.h"

namespace {

using eng::Http;
using eng::HttpResponse;
using test::TlsTestServer;

class HttpTest : public test::EngineTest {
protected:
    // Pending requests and the CA bundle are static state that would leak into the next test.
    // Cancelling comes first because callbacks hold references to locals of the test that has just
    // ended.
    void TearDown() override {
        Http::cancelAll();
        Http::setCaBundle("");
        EngineTest::TearDown();
    }
    // Steps frames until `done` or five real seconds.
    template <class F> bool framesUntil(F done) {
        // Real time is measured because the server answers at its own pace, whatever time the
        // engine's frames simulate. The steady clock does not jump when the system time is set.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until) {
            // Completions are delivered while frames run, so waiting without stepping would never
            // see one.
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked once more, so a completion in the very last frame counts even if the time is up.
        return done();
    }
};

TEST_F(HttpTest, TrustedServerGivesStatusBodyAndHeaders) {
    TlsTestServer server(dataDir());
    ASSERT_TRUE(server.running());
    server.setReply("/sheet", {200, "a,b\n\xE4\xB8\xAD", {{"X-Sheet", "7"}, {"Date", "Tue, 01 Dec 2026 10:00:00 GMT"}}});
    // Has to precede the request: the server's certificate comes from its own authority, which
    // curl does not know until it is given this file.
    Http::setCaBundle(server.caFile());

    HttpResponse r = Http::get(server.url("/sheet"), 3000);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.success());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "a,b\n\xE4\xB8\xAD");
    // Header names are found whatever their case: the server sends "X-Sheet" and "Date", the
    // lookups ask for "x-sheet" and "DATE". An absent header reads as an empty string.
    EXPECT_EQ(r.header("x-sheet"), "7");
    EXPECT_EQ(r.header("DATE"), "Tue, 01 Dec 2026 10:00:00 GMT");
    EXPECT_EQ(r.header("missing"), "");
}

TEST_F(HttpTest, ErrorStatusIsAReplyButNotASuccess) {
    TlsTestServer server(dataDir());
    Http::setCaBundle(server.caFile());
    // No reply was set for this path, so the server answers 404.
    HttpResponse r = Http::get(server.url("/nothing-here"), 3000);
    // ok says that a reply arrived at all, success() also judges its status. A caller that needs
    // the content has to ask success().
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, 404);
    EXPECT_FALSE(r.success());
}

struct RefusedCase {
    const char* name;
    // First the name the certificate is issued for, then whether the authority in caFile() vouches
    // for it.
    TlsTestServer::Options options;
    bool trustOurAuthority;
    const char* why;  // in curl's message
};

class HttpRefusedTest : public HttpTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(HttpRefusedTest, CertificateProblemsRefuseTheConnection) {
    const RefusedCase& c = GetParam();
    TlsTestServer server(dataDir(), c.options);
    ASSERT_TRUE(server.running());
    server.setReply("/sheet", {200, "secret body", {}});
    // Without this the certificate itself may be fine, yet curl has no reason to accept its
    // authority.
    if (c.trustOurAuthority) Http::setCaBundle(server.caFile());

    HttpResponse r = Http::get(server.url("/sheet"), 3000);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
    // The TLS handshake fails before any HTTP is exchanged, so nothing of the reply may turn up
    // here.
    EXPECT_TRUE(r.body.empty());
    EXPECT_TRUE(eng::Debug::contains("HTTP GET " + server.url("/sheet") + " failed"));
}

// Each row has a single fault, so a refusal can be put down to it: a trusted certificate for
// another host, one from a foreign authority, and a good one whose authority was not configured.
// The names hold letters only because gtest does not accept spaces or punctuation in them.
INSTANTIATE_TEST_SUITE_P(
    Certificates, HttpRefusedTest,
    ::testing::Values(RefusedCase{"WrongHostName", {"DNS:sheets.example.org", true}, true, "host name"},
                      RefusedCase{"UntrustedAuthority", {"IP:127.0.0.1", false}, true, "certificate problem"},
                      RefusedCase{"AuthorityNotConfigured", {"IP:127.0.0.1", true}, false, "certificate problem"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpTest, FailureLogNeverShowsQueryOrUserInfo) {
    // A certificate from an unknown authority makes the request fail, which is what gets its URL
    // into the log.
    TlsTestServer server(dataDir(), {"IP:127.0.0.1", false});
    std::string url = "https://user:pw@127.0.0.1:" + std::to_string(server.port()) + "/a?token=s3cr3t";
    Http::get(url, 3000);
    for (const auto& line : eng::Debug::lines()) {
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
        EXPECT_EQ(line.find("pw@"), std::string::npos) << line;
    }
}

TEST_F(HttpTest, RedactUrlKeepsSchemeHostAndPath) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"https://host/path?key=1", "https://host/path"},
        {"https://u:p@host:8443/p#frag", "https://host:8443/p"},
        {"http://host", "http://host"},
        {"https://host/a@b", "https://host/a@b"},
    };
    for (const auto& c : cases) EXPECT_EQ(Http::redactUrl(c.in), c.out) << c.in;
}

TEST_F(HttpTest, AsyncCompletionRunsOnceOnTheMainThreadBetweenFrames) {
    TlsTestServer server(dataDir());
    // The length is passed because the data contains a zero byte; built from the literal alone,
    // the string would end after 4 of its 6 bytes.
    server.setReply("/img", {200, std::string("\x89PNG\0\x01", 6), {}});
    Http::setCaBundle(server.caFile());

    int calls = 0;
    HttpResponse got;
    std::thread::id where;
    // The callback writes to locals by reference without a lock. That holds only because it runs
    // on this thread, inside frames(), while the locals are alive.
    Http::getAsync(server.url("/img"), 3000, [&](const HttpResponse& r) {
        ++calls;
        got = r;
        where = std::this_thread::get_id();
    });
    EXPECT_EQ(calls, 0) << "never delivered inside the call";
    EXPECT_EQ(Http::pendingCount(), 1);
    ASSERT_TRUE(framesUntil([&] { return calls > 0; }));
    // Extra frames give a completion that was wrongly kept the chance to run a second time.
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_TRUE(got.success());
    EXPECT_EQ(got.bytes(), (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0, 1}));
    EXPECT_EQ(Http::pendingCount(), 0);
}

TEST_F(HttpTest, AsyncTimeOutGivesAClearError) {
    TlsTestServer server(dataDir());
    // The reply is held back for 3000 ms, ten times the limit of the request below.
    server.setReply("/slow", {200, "late", {}, 3000});
    Http::setCaBundle(server.caFile());

    bool done = false;
    HttpResponse got;
    auto start = std::chrono::steady_clock::now();
    Http::getAsync(server.url("/slow"), 300, [&](const HttpResponse& r) {
        done = true;
        got = r;
    });
    ASSERT_TRUE(framesUntil([&] { return done; }));
    // 2500 ms is less than the server's delay, so the request cannot have ended by waiting for the
    // reply, and it still leaves a slow machine 2200 ms beyond the limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_FALSE(got.ok);
    EXPECT_NE(got.error.find("timed out"), std::string::npos) << got.error;
}

TEST_F(HttpTest, CancelledRequestNeverCompletes) {
    TlsTestServer server(dataDir());
    server.setReply("/slow", {200, "late", {}, 400});
    Http::setCaBundle(server.caFile());

    bool called = false;
    auto id = Http::getAsync(server.url("/slow"), 3000, [&](const HttpResponse&) { called = true; });
    // The reply takes 400 ms, so the request is still under way here. It must leave the pending
    // count at once, not when the transfer ends.
    Http::cancel(id);
    EXPECT_EQ(Http::pendingCount(), 0);
    frames(5);
    EXPECT_FALSE(called);
}

TEST_F(HttpTest, WorldResetDropsPendingRequests) {
    TlsTestServer server(dataDir());
    server.setReply("/slow", {200, "late", {}, 400});
    Http::setCaBundle(server.caFile());

    bool called = false;
    Http::getAsync(server.url("/slow"), 3000, [&](const HttpResponse&) { called = true; });
    // Resetting the world has to drop the requests too, or a late callback could reach objects of
    // the world that is gone.
    eng::World::get().reset();
    EXPECT_EQ(Http::pendingCount(), 0);
    frames(5);
    EXPECT_FALSE(called);
}

}  // namespace
