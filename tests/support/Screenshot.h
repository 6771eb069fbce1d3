#pragma once
// Runs the real marksman program in a window under Xvfb (software GL) and
// reads back the PNG of its last frame. Header-only: only programs that
// link the renderer include it.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "support/EngineTest.h"

namespace test {

inline bool haveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// Runs `marksman <args> --frames N --screenshot <png>` under xvfb-run with a
// private data folder inside workDir; answers the picture, or nullptr with
// the run's output in `log`. Windows larger than 1280x720 need a larger
// virtual screen (`xvfbScreen`, "WxHxDEPTH").
inline std::shared_ptr<eng::Texture> screenshot(const std::string& workDir, const std::string& args, int frames,
                                                std::string* log = nullptr, int* exitCode = nullptr,
                                                const std::string& xvfbScreen = "1280x720x24") {
    const std::string png = workDir + "/shot.png";
    const std::string out = workDir + "/run.log";
    std::filesystem::remove(png);
    // The X and GL libraries keep allocations until exit: leak reports of the
    // child would only describe them.
    const std::string cmd =
        std::string("ASAN_OPTIONS=detect_leaks=0 MARKSMAN_AUDIO=silent LIBGL_ALWAYS_SOFTWARE=1 timeout 120 ") +
        "xvfb-run -a -s \"-screen 0 " + xvfbScreen + "\" " + MARKSMAN_EXECUTABLE + " " + args + " --frames " +
        std::to_string(frames) + " --screenshot " + png + " --data-dir " + workDir + "/data > " + out + " 2>&1";
    int rc = std::system(cmd.c_str());
    if (exitCode) *exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    if (log) *log = readFile(out);
    if (!std::filesystem::exists(png)) return nullptr;
    return eng::Texture::decode(readFile(png));
}

// Mean colour of a rectangle of the picture (x, y from the top-left corner).
inline eng::Color meanColor(const eng::Texture& img, int x0, int y0, int w, int h) {
    double s[4] = {0, 0, 0, 0};
    int n = 0;
    for (int y = y0; y < y0 + h && y < img.height(); ++y)
        for (int x = x0; x < x0 + w && x < img.width(); ++x) {
            const uint8_t* p = &img.pixels()[(size_t(y) * size_t(img.width()) + size_t(x)) * 4];
            for (int k = 0; k < 4; ++k) s[k] += p[k];
            ++n;
        }
    if (n == 0) return {0, 0, 0, 0};
    return {float(s[0] / n / 255), float(s[1] / n / 255), float(s[2] / n / 255), float(s[3] / n / 255)};
}

}  // namespace test
