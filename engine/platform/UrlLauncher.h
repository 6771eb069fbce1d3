#pragma once
// Hands a checked address to the machine: the desktop's xdg-open, a new tab of
// the browser in the page (UrlLauncherWeb.cpp).
#include <string>

namespace eng {

class UrlLauncher {
public:
    static void open(const std::string& url);
};

}  // namespace eng
