/*
 * Encodes the image to PNG in memory first and passes only complete bytes to Paths, so an encoding
 * failure never touches the target file.
 */
#include "engine/render/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include "engine/core/Debug.h"
#include "engine/platform/Paths.h"

namespace eng {

bool PngWriter::write(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    // Widening to size_t before multiplying keeps large sizes from overflowing int; a 2 by 3 image
    // needs 24 bytes.
    if (w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h) * 4) {
        Debug::log("PngWriter: no pixels for " + path);
        return false;
    }
    std::string bytes;
    // Captures nothing, so it converts to the plain function pointer stb takes; the string arrives
    // through ctx.
    auto sink = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(sink, &bytes, w, h, 4, rgba.data(), w * 4)) {
        Debug::log("PngWriter: cannot encode " + path);
        return false;
    }
    if (!Paths::writeFileAtomic(path, bytes)) {
        Debug::log("PngWriter: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace eng
