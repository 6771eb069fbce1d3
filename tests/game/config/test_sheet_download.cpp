// Developer-build download of a sheet over HTTPS from a loopback server.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/platform/Http.h"
#include "game/config/GoogleSheetToJson.h"
#include "support/EngineTest.h"
#include "support/TlsTestServer.h"

namespace {

using test::TlsTestServer;

// Three text columns and one ignored. The last row holds a line break in one quoted cell and a
// comma in another, so joining, splitting and escaping are all exercised by the download.
const char* kSheet =
    "ID,eng,chinese,info\n"
    "\"\"\"\"\"\",\"\"\"\"\"\",\"\"\"\"\"\",ignore\n"
    "#btn_enough,ENOUGH,\"\xE5\xA4\x9F\xE4\xBA\x86\",x\n"
    "#two,\"a\nb\",\"c,d\",y\n";

// The loaded tables and the certificate bundle are static state that outlives a test, so they are
// reset around each one.
class SheetDownload : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GoogleSheetToJson::clearTables();
        // Run this before a test sets its own links, so that the test's Url replaces the one from
        // here while the Asset path of the cache file is kept.
        loader.setSources();
        // Keeps a server that does not answer from holding up the run for longer than about 3 s.
        loader.downloadTimeoutMs = 3000;
    }
    void TearDown() override {
        eng::Http::setCaBundle("");
        GoogleSheetToJson::clearTables();
        EngineTest::TearDown();
    }
    GoogleSheetToJson loader;
};

// Follows one sheet the whole way: the edit link becomes an export request, the reply is converted
// and written to the cache file, and that file is then loaded into the static table.
TEST_F(SheetDownload, TrustedServerConvertsCachesAndLoads) {
    TlsTestServer server(dataDir());
    server.setReply("/d/DOC/export", {200, kSheet, {}});
    // The server's certificate comes from a test authority, so the client has to be told to accept
    // that authority before the first request.
    eng::Http::setCaBundle(server.caFile());
    loader.infoLocalisationConfig.Url = server.url("/d/DOC/edit#gid=9");

    loader.GetConfig(loader.infoLocalisationConfig);
    ASSERT_EQ(server.requests(), std::vector<std::string>{"/d/DOC/export?format=csv&gid=9"});
    // The line break in the cell is stored as an escape, and the ignored info column does not
    // appear at all.
    EXPECT_EQ(test::readFile(loader.infoLocalisationConfig.Asset),
              "[{\"ID\":\"#btn_enough\",\"eng\":\"ENOUGH\",\"chinese\":\"\xE5\xA4\x9F\xE4\xBA\x86\"},"
              "{\"ID\":\"#two\",\"eng\":\"a\\nb\",\"chinese\":\"c,d\"}]");
    EXPECT_TRUE(eng::Debug::contains("JSON LOCAL:[{"));

    // Reads the cache file back into the table, which turns the escaped line break into a real one
    // again.
    loader.UpdateConfigLocalisation();
    ASSERT_TRUE(GoogleSheetToJson::localisationConfig);
    const auto& rows = GoogleSheetToJson::localisationConfig->localisationConfigRow;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].eng, "a\nb");
    EXPECT_EQ(rows[1].info, "") << "ignored column";
    EXPECT_TRUE(eng::Debug::contains("localisationConfig:2"));
}

// Describes how the server behaves and which message must follow. The cases fall into two groups:
// the download itself fails, or it succeeds and the conversion rejects the text.
struct FailCase {
    const char* name;
    TlsTestServer::Options options;
    int status;
    const char* body;
    const char* why;
    bool downloadFailed;  // the message names the sheet link
    // False for the certificate cases, because the second sheet comes from the same server and
    // fails for the same reason.
    bool nextSheetReachable;
};

class SheetDownloadFails : public SheetDownload, public ::testing::WithParamInterface<FailCase> {};

// A failed sheet must leave its old cache file as it was and must not stop the loader from
// handling the next sheet.
TEST_P(SheetDownloadFails, LogsAndKeepsTheOldCacheAndGoesOnWithTheNextSheet) {
    const FailCase& c = GetParam();
    TlsTestServer server(dataDir(), c.options);
    server.setReply("/d/DOC/export", {c.status, c.body, {}});
    server.setReply("/d/OTHER/export", {200, "percName,cost\n\"\"\"\"\"\",\nreload,150\n", {}});
    eng::Http::setCaBundle(server.caFile());
    loader.info.Url = server.url("/d/DOC/edit#gid=0");
    loader.infoPerc.Url = server.url("/d/OTHER/edit#gid=1");
    // Puts an older cache in place first, so that an overwritten, emptied or deleted file would be
    // noticed.
    test::writeFile(loader.info.Asset, "[{\"contract\":\"old\"}]");

    loader.GetConfig(loader.info);
    loader.GetConfig(loader.infoPerc);

    // Builds the start of the log line. A download failure reads: Updated error "link": reason. A
    // conversion failure leaves the link out and goes straight to the reason.
    std::string expected = "Updated error ";
    if (c.downloadFailed) expected += "\"" + loader.info.Url + "\": ";
    EXPECT_TRUE(eng::Debug::contains(expected + c.why)) << expected + c.why;
    EXPECT_EQ(test::readFile(loader.info.Asset), "[{\"contract\":\"old\"}]");
    if (c.nextSheetReachable) {
        EXPECT_EQ(test::readFile(loader.infoPerc.Asset), "[{\"percName\":\"reload\",\"cost\":150}]");
    }
}

// The first two cases carry status 0 and no body, since the TLS handshake fails before any reply
// is sent. The last two answer with status 200 and fail in the conversion, so their message has no
// link.
INSTANTIATE_TEST_SUITE_P(
    Failures, SheetDownloadFails,
    ::testing::Values(FailCase{"WrongHostName", {"DNS:docs.example.org", true}, 0, "", "SSL: no alternative certificate subject name matches target host name", true, false},
                      FailCase{"UntrustedCertificate", {"IP:127.0.0.1", false}, 0, "", "SSL certificate problem", true, false},
                      FailCase{"ServerError", {}, 500, "oops", "HTTP status 500", true, true},
                      FailCase{"HeaderOnlySheet", {}, 200, "contract,lvl_1\n", "Invalid header data", false, true},
                      FailCase{"BadWrapping", {}, 200, "contract\n<>\n1\n", "Invalid wrapper data for \"contract\"", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
