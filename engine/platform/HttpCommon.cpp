// What the desktop's libcurl client and the page's fetch client share: header
// look-up in a reply, addresses fit for the log, and the system that hands
// finished replies to the game.
#include <algorithm>
#include <cctype>

#include "engine/core/System.h"
#include "engine/platform/Http.h"

namespace eng {
namespace {

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Hands finished replies to the game after each frame's update; a world
// reset drops requests whose owners are gone.
class HttpDelivery : public System {
public:
    int order() const override { return -100; }
    void update(float) override { Http::deliverCompleted(); }
    void reset() override { Http::cancelAll(); }
};
ENG_REGISTER_SYSTEM(HttpDelivery);

}  // namespace

std::string HttpResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (iequals(key, name)) return value;
    return {};
}

std::string Http::redactUrl(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    auto scheme = out.find("://");
    size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    size_t pathStart = out.find('/', hostStart);
    size_t at = out.rfind('@', pathStart == std::string::npos ? out.size() : pathStart);
    if (at != std::string::npos && at >= hostStart) out.erase(hostStart, at + 1 - hostStart);
    return out;
}

}  // namespace eng
