// The string cipher: round trips, a vector made with `openssl enc`, and
// input that is not ours.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Debug.h"
#include "game/protection/AES.h"

namespace {

TEST(AES, RoundTripsPlainAndChineseText) {
    for (const std::string& plain : std::vector<std::string>{"a", "hello marksman", "实名认证 110101199003077777", std::string(1000, 'z'),
                              std::string("sixteen bytes!!!")}) {
        std::string c = AES::EncryptString(plain);
        EXPECT_NE(c, plain);
        EXPECT_EQ(c.size() % 4, 0u);
        EXPECT_EQ(AES::DecryptString(c), plain);
    }
}

TEST(AES, MatchesOpenSslEncWithTheShippedKey) {
    // openssl enc -aes-128-cbc -K <hex key> -iv <hex iv> -base64
    EXPECT_EQ(AES::EncryptString(std::string("hello marksman")), "d6m6nRS4XMQ/Y6OayKMdjQ==");
    EXPECT_EQ(AES::EncryptString(std::string("实名认证 110101199003077777")),
              "NWonrll7kK4tOONdqOocYIiigdOoyUoiFo4+6puLBIo=");
    EXPECT_EQ(AES::DecryptString(std::string("NWonrll7kK4tOONdqOocYIiigdOoyUoiFo4+6puLBIo=")),
              "实名认证 110101199003077777");
}

TEST(AES, RefusesWhatIsNotOurCipherText) {
    std::string good = AES::EncryptString(std::string("hello marksman"));
    std::string tampered = good;
    tampered[5] = tampered[5] == 'A' ? 'B' : 'A';
    const std::string cases[] = {
        "",                      // decodes to nothing
        "!!!!",                  // not Base64
        "d6m6nRS4XMQ/Y6OayKMdj", // not whole quads
        "d6m6=RS4XMQ/Y6OayKMdjQ==",  // padding inside
        "aGVsbG8=",              // five bytes: not whole blocks
        AES::encrypt("x", "0123456789abcdef", "0123456789abcdef"),  // another key: padding breaks
    };
    for (const std::string& c : cases) EXPECT_THROW(AES::DecryptString(c), AesArgumentError) << c;
    // Changing a byte either breaks the padding or yields other text, never the plain text.
    try {
        EXPECT_NE(AES::DecryptString(tampered), "hello marksman");
    } catch (const AesArgumentError&) {
    }
    EXPECT_THROW(AES::DecryptString(std::nullopt), AesArgumentError);
}

TEST(AES, EmptyPlainTextIsAnArgumentError) {
    try {
        AES::EncryptString(std::string(""));
        FAIL() << "no error";
    } catch (const AesArgumentError& e) {
        EXPECT_STREQ(e.what(), "plainText");
    }
    EXPECT_THROW(AES::EncryptString(std::nullopt), AesArgumentError);
}

TEST(AES, TheKeyNeverReachesTheLog) {
    eng::Debug::clear();
    AES::DecryptString(AES::EncryptString(std::string("x")));
    EXPECT_THROW(AES::encrypt("x", "short", "short"), AesArgumentError);
    for (const std::string& line : eng::Debug::lines()) {
        EXPECT_EQ(line.find("tegrmsodnfuapexb"), std::string::npos) << line;
        EXPECT_EQ(line.find("bakrimuvqtelozdh"), std::string::npos) << line;
    }
}

}  // namespace
