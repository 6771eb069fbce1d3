#pragma once
// The network clock: the "Date" header of a web server's reply. The display
// refreshes about twice a second without holding up the frame.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class Text;
struct HttpResponse;
}

class NetTime : public eng::Component {
public:
    static constexpr long kTimeoutMs = 3000;

    eng::Ref<eng::Text> textTime;

    // The time server: the setting, unless a test points elsewhere.
    static std::string& serverOverride();
    static std::string server();

    void start() override;
    void onDisable() override;

    // Local date and time from the network; the device's clock (with a log
    // line) when the server does not answer in time or sends no readable date.
    static std::tm GetNetDateTime();
    // "Sun, 06 Nov 1994 08:49:37 GMT" -> Unix seconds; none for anything else.
    static std::optional<int64_t> parseDateHeader(const std::string& value);
    static std::string format(const std::tm& t);  // "yyyy-MM-dd HH:mm:ss"

private:
    eng::Task clock();
    void cancelPending();

    uint64_t pending_ = 0;  // the clock's request in flight
    static std::tm fromReply(const eng::HttpResponse& reply);
};
