#pragma once
// What shows the world to a player: a window with a renderer, input and
// sound. Headless runs have none. The render module registers the window.
#include <functional>
#include <memory>
#include <string>

namespace eng {

struct FrontendOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Marksman";
};

class Frontend {
public:
    virtual ~Frontend() = default;
    // False (with a log line) when no window could be made.
    virtual bool open(const FrontendOptions& options) = 0;
    // Feeds window events to the input; false once the player closed the window.
    virtual bool pumpEvents() = 0;
    virtual void render() = 0;
    // Sleeps what is left of the frame at the target frame rate; answers the
    // real seconds since the previous call.
    virtual float pace() = 0;
    virtual bool screenshot(const std::string& pngPath) = 0;
};

using FrontendFactory = std::function<std::unique_ptr<Frontend>()>;
bool registerWindowFrontend(FrontendFactory factory);
std::unique_ptr<Frontend> makeWindowFrontend();  // nullptr when none is linked

}  // namespace eng
