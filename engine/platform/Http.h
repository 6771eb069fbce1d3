#pragma once
// HTTP GET over libcurl with TLS certificate-chain and host-name checks
// always on. Blocking requests return at once; asynchronous ones run on a
// worker thread and their completions are handed to the main thread between
// frames (the HTTP system drains them after update), so game code never sees
// another thread.
//
// Addresses are logged without their query string or user info: those are
// where keys and tokens travel.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

struct HttpResponse {
    // A reply arrived (whatever its status). False on time-out, refused
    // certificate, unreachable host, cancelled request...
    bool ok = false;
    long status = 0;
    // The body as received: text (UTF-8 as sent) or raw bytes.
    std::string body;
    // Header lines of the final reply, in order, names as sent.
    std::vector<std::pair<std::string, std::string>> headers;
    // Why the request failed; empty when ok.
    std::string error;

    // A reply with a 2xx status.
    bool success() const { return ok && status >= 200 && status < 300; }
    // First header of that name (case-insensitive), "" when absent.
    std::string header(std::string_view name) const;
    std::vector<uint8_t> bytes() const { return {body.begin(), body.end()}; }
};

class Http {
public:
    static constexpr long kDefaultTimeoutMs = 10000;
    // Bodies larger than this are refused rather than held in memory.
    static constexpr size_t kMaxBodyBytes = 64u << 20;

    using RequestId = uint64_t;
    using Completion = std::function<void(const HttpResponse&)>;

    // Blocks until the reply or the time-out (whole request, milliseconds).
    static HttpResponse get(const std::string& url, long timeoutMs = kDefaultTimeoutMs);

    // Starts the request on a worker thread; `done` runs later on the main
    // thread, exactly once, unless the request is cancelled first.
    static RequestId getAsync(const std::string& url, long timeoutMs, Completion done);
    // The completion will not run; the transfer is aborted.
    static void cancel(RequestId id);
    static void cancelAll();
    // Runs the completions of finished requests, on the calling (main) thread.
    // The HTTP system calls this every frame; tests may call it directly.
    static void deliverCompleted();
    // Requests started and not yet delivered or cancelled.
    static int pendingCount();

    // A PEM file of extra certificate authorities trusted besides the
    // system's store (tests use their own authority). Empty clears it.
    static void setCaBundle(const std::string& path);
    static std::string caBundle();

    // The address as it may appear in a log: scheme, host, port and path.
    static std::string redactUrl(const std::string& url);
};

}  // namespace eng
