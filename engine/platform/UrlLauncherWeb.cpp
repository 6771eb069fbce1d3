#include "engine/platform/UrlLauncher.h"

#include <emscripten.h>

// Addresses open in a new tab of the browser; "market://" links have no
// meaning there and are only recorded.
EM_JS(void, marksman_open_url, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener");
    } catch (e) {
        console.warn("cannot open a tab: " + e);
    }
});

namespace eng {

void UrlLauncher::open(const std::string& url) {
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) marksman_open_url(url.c_str());
}

}  // namespace eng
