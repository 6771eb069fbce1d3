/*
 * Reads the time from a web server's Date header and falls back to the device clock.
 * GetNetDateTime does so in one blocking call; the clock sequence begun in start asks without
 * blocking and writes textTime on each round. Both turn a reply into a time through fromReply, and
 * pending_ lets onDisable cancel the request still in flight.
 */
#include "game/protection/NetTime.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Http.h"
#include "engine/ui/Text.h"
#include "game/protection/ProtectionSettings.h"
#include "game/protection/VRKNTimeUtils.h"

ENG_COMPONENT(NetTime) { t.field("textTime", &NetTime::textTime); }

namespace {

std::tm deviceNow() { return VRKNTimeUtils::GetDateTime(VRKNTimeUtils::Now()); }

int monthIndex(const char* m) {
    static const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i)
        if (std::strncmp(m, names[i], 3) == 0) return i;
    return -1;
}

}  // namespace

std::string& NetTime::serverOverride() {
    // Returned by reference so that callers can set it; while it is empty, server uses the
    // setting.
    static std::string url;
    return url;
}

std::string NetTime::server() {
    return serverOverride().empty() ? ProtectionSettings::get().timeServerUrl : serverOverride();
}

std::optional<int64_t> NetTime::parseDateHeader(const std::string& value) {
    // IMF-fixdate only: what every current server sends.
    char wday[4] = {}, mon[4] = {}, zone[4] = {};
    int day = 0, year = 0, hh = 0, mm = 0, ss = 0, used = 0;
    if (value.size() > 64) return std::nullopt;
    // Eight fields must be read; %n is not counted among them. Comparing used with the full length
    // refuses trailing text, and the widths keep each name within its 4-byte buffer.
    if (std::sscanf(value.c_str(), "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d %3[A-Z]%n", wday, &day, mon, &year, &hh,
                    &mm, &ss, zone, &used) != 8 ||
        size_t(used) != value.size() || std::strcmp(zone, "GMT") != 0)
        return std::nullopt;
    int month = monthIndex(mon);
    if (month < 0 || day < 1 || day > 31 || year < 1970 || hh > 23 || mm > 59 || ss > 60) return std::nullopt;
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month;
    t.tm_mday = day;
    t.tm_hour = hh;
    t.tm_min = mm;
    t.tm_sec = ss;
    // timegm reads the fields as UTC, which suits the GMT just required, and normalises t in
    // place.
    std::time_t secs = timegm(&t);
    // timegm folds 31 February into March: such a date is not one.
    if (t.tm_mday != day || t.tm_mon != month) return std::nullopt;
    return int64_t(secs);
}

std::string NetTime::format(const std::tm& t) {
    char buf[32];
    // The remainders bound the width of each field, so the text is 19 characters for ordinary
    // dates.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", (t.tm_year + 1900) % 10000, (t.tm_mon + 1) % 100,
                  t.tm_mday % 100, t.tm_hour % 100, t.tm_min % 100, t.tm_sec % 100);
    return buf;
}

std::tm NetTime::fromReply(const eng::HttpResponse& reply) {
    if (!reply.ok) {
        eng::Debug::log("NetTime: no answer from the time server (" + reply.error + "); using the device clock");
        return deviceNow();
    }
    auto secs = parseDateHeader(reply.header("Date"));
    if (!secs) {
        eng::Debug::log("NetTime: the time server sent no readable Date header; using the device clock");
        return deviceNow();
    }
    // The header is in GMT; this turns its seconds into local time, as deviceNow does for the
    // device clock.
    return VRKNTimeUtils::GetDateTime(*secs);
}

std::tm NetTime::GetNetDateTime() {
    const std::string url = server();
    if (url.empty()) {
        eng::Debug::log("NetTime: no time server set; using the device clock");
        return deviceNow();
    }
    // Holds up the caller until the reply or the timeout, unlike the clock sequence.
    return fromReply(eng::Http::get(url, kTimeoutMs));
}

void NetTime::start() { startSequence(clock()); }

// The sequence waiting for the reply stops with the object; so must the reply.
void NetTime::onDisable() { cancelPending(); }

void NetTime::cancelPending() {
    // Zero means no request is in flight, so a second call does nothing.
    if (pending_) eng::Http::cancel(pending_);
    pending_ = 0;
}

eng::Task NetTime::clock() {
    // Read once per sequence: a later change of server does not reach a running clock.
    const std::string url = server();
    for (;;) {
        // The wait comes first, so the text is first written after half a second. The reply time
        // adds to each round.
        co_await eng::WaitSeconds(0.5f);
        // Stays as the shown value when no server is set.
        std::tm shown = deviceNow();
        if (!url.empty()) {
            // The callback writes to done and shown by reference, and both live in this coroutine.
            // The request must therefore be cancelled before the sequence goes away, which
            // onDisable sees to.
            bool done = false;
            // The reply lands between frames; the frame loop never waits for it.
            pending_ = eng::Http::getAsync(url, kTimeoutMs, [&shown, &done](const eng::HttpResponse& r) {
                shown = fromReply(r);
                done = true;
            });
            auto answered = eng::WaitUntil([&done] { return done; });
            co_await answered;
            // The request is answered, so onDisable has nothing left to cancel.
            pending_ = 0;
        }
        if (textTime) textTime->text = format(shown);
    }
}
