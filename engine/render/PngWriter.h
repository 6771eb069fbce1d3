#pragma once
// Writes RGBA8 pixels as a PNG file, atomically (temporary file, then rename).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class PngWriter {
public:
    // Rows top first; false with a log line when the file cannot be written.
    static bool write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
};

}  // namespace eng
