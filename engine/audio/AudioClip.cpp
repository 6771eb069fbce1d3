/*
 * Turns WAV or Ogg Vorbis bytes into interleaved 16-bit samples. load finds the file, reads it
 * whole, picks a decoder by extension and logs a failure, while the decoders only return nullptr
 * and pass the reason back. A static initialiser at the end registers load with Resources.
 */
#include "engine/audio/AudioClip.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace eng {

namespace {
// 256 << 20 is 268,435,456 bytes. readWhole checks it before it sizes the buffer.
constexpr size_t kMaxFileBytes = 256u << 20;

// Low byte first, whatever the host's byte order: 44 AC 00 00 in hex gives 44100. The uint8_t
// casts stop bytes above 127 from sign-extending. The caller must know that four bytes exist at
// the offset.
uint32_t le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

bool readWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    // tellg gives -1 on failure, so the sign is tested before the cast to an unsigned size.
    if (size < 0 || size_t(size) > kMaxFileBytes) return false;
    out.resize(size_t(size));
    in.seekg(0);
    return bool(in.read(out.data(), std::streamsize(size)));
}

std::shared_ptr<AudioClip> fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return nullptr;
}
}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), samples_(std::move(samples)) {}

AudioClip::~AudioClip() {
    // A clip with no buffer must not call audioOutput(), which would open an output just to free
    // nothing.
    if (outputBuffer) audioOutput().releaseClip(*this);
}

std::shared_ptr<AudioClip> AudioClip::fromWav(const std::string& b, const std::string& name, std::string* error) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return fail(error, "not a RIFF/WAVE file");
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint32_t size = le32(b, at + 4);
        size_t body = at + 8;
        // The loop condition keeps body within the file, so the subtraction cannot wrap; body +
        // size could where size_t is 32 bits.
        if (size > b.size() - body) return fail(error, "chunk '" + id + "' runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) return fail(error, "format chunk too short");
            uint16_t format = le16(b, body);
            channels = le16(b, body + 2);
            rate = int(le32(b, body + 4));
            bits = le16(b, body + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            if (format == 0xFFFE && size >= 26) format = le16(b, body + 24);
            if (format != 1) return fail(error, "not PCM (format " + std::to_string(format) + ")");
            if (channels < 1 || channels > 2) return fail(error, std::to_string(channels) + " channels; only mono or stereo");
            if (bits != 8 && bits != 16) return fail(error, std::to_string(bits) + "-bit samples; only 8 or 16");
            if (rate < 1000 || rate > 192000) return fail(error, "sample rate " + std::to_string(rate) + " out of range");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return fail(error, "data before the format chunk");
            size_t bytesPerFrame = size_t(channels) * size_t(bits / 8);
            // Whole frames only: 16-bit stereo takes 4 bytes a frame, so 10 bytes give 2 frames
            // and 4 samples, and the last 2 bytes are ignored.
            size_t frames = size / bytesPerFrame;
            std::vector<int16_t> samples(frames * size_t(channels));
            for (size_t i = 0; i < samples.size(); ++i) {
                // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0
                // and 255 becomes 32512.
                if (bits == 8) samples[i] = int16_t((int(uint8_t(b[body + i])) - 128) << 8);
                else samples[i] = int16_t(le16(b, body + i * 2));
            }
            return std::make_shared<AudioClip>(name, channels, rate, std::move(samples));
        }
        // A 5-byte chunk with its body at 20 puts the next header at 26. After an odd last chunk
        // this may land one past the end, which the loop condition handles.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return fail(error, haveFormat ? "no data chunk" : "no format chunk");
}

std::shared_ptr<AudioClip> AudioClip::fromOgg(const std::string& b, const std::string& name, std::string* error) {
    // The decoder takes the length as an int, so a larger size would not survive the cast below.
    if (b.size() > size_t(INT32_MAX)) return fail(error, "file too large");
    int channels = 0, rate = 0;
    short* out = nullptr;
    // The decoder allocates the sample buffer and leaves freeing it to the caller.
    int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(b.data()), int(b.size()), &channels,
                                          &rate, &out);
    if (frames < 0 || !out) return fail(error, "not an Ogg Vorbis stream");
    std::vector<int16_t> samples;
    if (channels >= 1 && channels <= 2) samples.assign(out, out + size_t(frames) * size_t(channels));
    std::free(out);
    // Tested again after the free so that the buffer is released for unsupported channel counts
    // too; the copy above is skipped for those.
    if (channels < 1 || channels > 2) return fail(error, std::to_string(channels) + " channels; only mono or stereo");
    return std::make_shared<AudioClip>(name, channels, rate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& path) {
    auto file = Resources::findFile(path, {".wav", ".ogg"});
    std::string bytes;
    if (!file) {
        Debug::log("AudioClip: no sound for '" + path + "'");
        return nullptr;
    }
    if (!readWhole(*file, bytes)) {
        Debug::log("AudioClip: '" + *file + "' cannot be read (or is over 256 MB)");
        return nullptr;
    }
    // The clip's name is the last step of its path, as scripts compare it.
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::string error;
    // The comparison is case-sensitive, and whatever does not end in ".ogg" goes to the WAV
    // decoder.
    bool ogg = file->size() >= 4 && file->compare(file->size() - 4, 4, ".ogg") == 0;
    auto clip = ogg ? fromOgg(bytes, name, &error) : fromWav(bytes, name, &error);
    if (!clip) Debug::log("AudioClip: '" + *file + "' cannot be read: " + error);
    return clip;
}

namespace {
const bool kClipLoader = [] {
    Resources::registerLoader<AudioClip>([](const std::string& path) { return AudioClip::load(path); });
    return true;
}();
}  // namespace

}  // namespace eng
