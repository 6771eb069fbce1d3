#pragma once
// Platform services the game asks for: the debug-build flag, toasts,
// haptics, opening addresses, quitting. The window layer plugs real
// behaviour in through the hooks; headless runs log and record.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Platform {
public:
    // Debug builds (and the test build) report true; tests may switch it.
    static bool isDebugBuild();
    static void setDebugBuild(bool debug);

    static void showToast(const std::string& text);
    static const std::vector<std::string>& toasts();

    static void vibrate();
    static int vibrationCount();

    // Opens http(s) pages and "market://" links with the desktop's opener,
    // started directly (no shell); anything else is refused. False when refused.
    static bool openUrl(const std::string& url);
    static const std::vector<std::string>& openedUrls();
    static void setOpenUrlEnabled(bool enabled);

    static void quit();

    struct Hooks {
        std::function<void(const std::string&)> toast;
        std::function<void()> vibrate;
    };
    static Hooks& hooks();
    static void reset();
};

}  // namespace eng
