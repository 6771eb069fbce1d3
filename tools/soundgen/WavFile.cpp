/*
 * Writes a 44-byte header and then each sample as a 16-bit integer, with the sizes worked out
 * beforehand from the sample count so nothing is patched afterwards.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "Signal.h"

namespace {
void put32(std::ofstream& out, uint32_t v) {
    // Shifting out the low byte first gives WAV's little-endian order on any host.
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(b, 4);
}
void put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v), char(v >> 8)};
    out.write(b, 2);
}
}  // namespace

bool WavFile::write(const std::string& path, const Signal& signal) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
        return false;
    }
    const uint32_t bytes = uint32_t(signal.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, Signal::kRate);
    put32(out, Signal::kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (float s : signal.samples()) {
        // Clamping first keeps loud samples from wrapping round; 1.5 becomes 32767.
        const auto v = int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        put16(out, uint16_t(v));
    }
    return bool(out);
}
