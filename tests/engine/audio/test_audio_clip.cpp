/*
 * Feeds byte strings to the WAV and Ogg decoders and checks either the decoded 16-bit samples or
 * the reason given for a refusal. The builders at the top assemble a RIFF file in memory, so a
 * case can pick its format, layout and even a false data size. The last test loads through
 * Resources instead, so it needs the engine fixture and a real click sound in the content.
 */
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "support/EngineTest.h"

using namespace eng;

namespace test {
namespace {

// Little-endian, lowest byte first, as RIFF wants: 1000 becomes E8 03 00 00.
std::string u32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string u16(uint16_t v) { return std::string{char(v), char(v >> 8)}; }

// The default claimedDataSize is a marker for "use the real size"; another value is written as
// given, so the data chunk can promise more bytes than follow.
std::string wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data,
                uint32_t claimedDataSize = 0xFFFFFFFF) {
    std::string fmt = u16(format) + u16(channels) + u32(rate) + u32(rate * channels * bits / 8) +
                      u16(uint16_t(channels * bits / 8)) + u16(bits);
    uint32_t dsize = claimedDataSize == 0xFFFFFFFF ? uint32_t(data.size()) : claimedDataSize;
    std::string body = "WAVE" + std::string("fmt ") + u32(uint32_t(fmt.size())) + fmt + "data" + u32(dsize) + data;
    return "RIFF" + u32(uint32_t(body.size())) + body;
}

// samples() counts frames, not single values: 100 stereo frames hold 200 values and last 100 /
// 1000 = 0.1 s. Values are interleaved, so indexes 2 and 3 are the left and right of frame 1,
// which are 1 and -1.
TEST(AudioClipWav, SixteenBitStereoKeepsFramesAndLength) {
    std::string data;
    for (int i = 0; i < 100; ++i) data += u16(uint16_t(i)) + u16(uint16_t(-i));
    std::string error;
    auto clip = AudioClip::fromWav(wav(1, 2, 1000, 16, data), "beep", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->samples(), 100u);
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    EXPECT_EQ(clip->data()[2], 1);
    EXPECT_EQ(clip->data()[3], -1);
}

// Eight-bit samples are shifted to centre on zero and scaled by 256: 0 gives (0 - 128) * 256 =
// -32768, and 255 gives 127 * 256 = 32512.
TEST(AudioClipWav, EightBitIsUnsignedAroundTheMiddle) {
    std::string error;
    auto clip = AudioClip::fromWav(wav(1, 1, 8000, 8, std::string{char(0), char(128), char(255)}), "b", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->data()[0], -32768);
    EXPECT_EQ(clip->data()[1], 0);
    EXPECT_EQ(clip->data()[2], 127 << 8);
}

struct BadWav {
    const char* what;
    std::string bytes;
    const char* reason;
};

class AudioClipBadWav : public ::testing::TestWithParam<BadWav> {};

TEST_P(AudioClipBadWav, IsRefusedWithAReason) {
    std::string error;
    EXPECT_EQ(AudioClip::fromWav(GetParam().bytes, "x", &error), nullptr) << GetParam().what;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << GetParam().what << ": " << error;
}

// The header-only case keeps 36 bytes: 12 for RIFF, size and WAVE, 8 for the fmt chunk head and 16
// for its body. The cut falls just before the "data" tag, so no data chunk is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioClipBadWav,
    ::testing::Values(BadWav{"not RIFF", "hello world, not a wave", "RIFF"},
                      BadWav{"floating point", wav(3, 1, 8000, 32, std::string(8, '\0')), "not PCM"},
                      BadWav{"24-bit", wav(1, 1, 8000, 24, std::string(6, '\0')), "24-bit"},
                      BadWav{"six channels", wav(1, 6, 8000, 16, std::string(12, '\0')), "channels"},
                      BadWav{"data chunk claims more than the file", wav(1, 1, 8000, 16, std::string(4, '\0'), 4000),
                             "past the end"},
                      BadWav{"header only", wav(1, 1, 8000, 16, "").substr(0, 36), "no data"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(AudioClipOgg, GarbageIsRefused) {
    std::string error;
    EXPECT_EQ(AudioClip::fromOgg("OggS but not really", "x", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

class AudioClipResources : public EngineTest {};

TEST_F(AudioClipResources, LoadsByResourcePathOnceAndLogsMissingOnes) {
    auto a = Resources::load<AudioClip>("sound/ui/click");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "click");
    EXPECT_GT(a->length(), 0.05f);
    // Equal pointers show that the second load returned the clip already held.
    EXPECT_EQ(Resources::load<AudioClip>("sound/ui/click"), a);
    EXPECT_EQ(Resources::load<AudioClip>("sound/none/here"), nullptr);
    EXPECT_TRUE(Debug::contains("no sound for 'sound/none/here'"));
}

}  // namespace
}  // namespace test
