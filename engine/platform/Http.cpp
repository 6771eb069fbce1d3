/*
 * Fetches URLs with libcurl, either on the calling thread or on one worker thread per request.
 * Both ways go through perform, which sets up a curl handle whose callbacks gather the reply into
 * a Transfer and poll for cancellation. An asynchronous request sits in a shared, mutex-guarded
 * list; its worker stores the reply there, and deliverCompleted later takes it out and runs the
 * completion on its own caller's thread. Completions therefore run only if deliverCompleted is
 * called regularly.
 */
#include "engine/platform/Http.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Debug.h"

namespace eng {
namespace {

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// What the curl callbacks share for one request; cancelled stays null for a blocking get, which
// cannot be cancelled.
struct Transfer {
    HttpResponse response;
    const std::atomic<bool>* cancelled = nullptr;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Returning less than was offered makes curl stop with CURLE_WRITE_ERROR, which perform
    // reports as a reply that is too large. The check comes before the append, so the body never
    // grows past the limit.
    if (t->response.body.size() + n > Http::kMaxBodyBytes) return 0;  // aborts the transfer
    t->response.body.append(data, n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    // A status line starts a new reply (after a redirect or "100 Continue"):
    // only the final reply's headers are kept.
    if (line.rfind("HTTP/", 0) == 0) {
        t->response.headers.clear();
        return n;
    }
    // Only the first colon splits, so a value may contain more. "Content-Length: 12" gives the
    // pair "Content-Length" and "12", and a repeated header gives a second entry. The blank line
    // that ends the headers has no colon and is skipped, but its size must still be returned or
    // curl would abort.
    auto colon = line.find(':');
    if (colon != std::string_view::npos)
        t->response.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    return n;
}

// A nonzero result aborts the transfer. Curl also calls this while no data arrives, so a stalled
// request can be cancelled, though not instantly.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancelled && t->cancelled->load() ? 1 : 0;
}

struct Settings {
    std::mutex mutex;
    std::string caBundle;
};
Settings& settings() {
    static Settings s;
    return s;
}
// Returns a copy, so the lock need not be held during a transfer.
std::string currentCaBundle() {
    std::lock_guard lock(settings().mutex);
    return settings().caBundle;
}

// Adds the extra authorities to the store curl built from the system bundle,
// so the extra file widens trust instead of replacing it.
CURLcode addExtraAuthorities(CURL*, void* sslCtx, void* user) {
    const auto* path = static_cast<const std::string*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslCtx));
    // A file that cannot be loaded fails the request instead of letting it go on with the system
    // authorities alone.
    if (!store || X509_STORE_load_file(store, path->c_str()) != 1) return CURLE_SSL_CACERT_BADFILE;
    return CURLE_OK;
}

// Every request passes through here first; call_once makes simultaneous first requests wait until
// curl's global set-up is done.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // With CURLOPT_NOSIGNAL (needed on worker threads) curl no longer shields
        // us from SIGPIPE; a peer closing mid-transfer must not end the game.
        std::signal(SIGPIPE, SIG_IGN);
    });
}

HttpResponse perform(const std::string& url, long timeoutMs, const std::atomic<bool>* cancelled) {
    initCurlOnce();
    Transfer t;
    t.cancelled = cancelled;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        t.response.error = "cannot start an HTTP request";
        return t.response;
    }
    // Curl is given the address of this string below, so it must live until the transfer ends. A
    // later setCaBundle affects only later requests.
    std::string caBundle = currentCaBundle();
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same protocols, so a reply cannot lead on to a file or ftp URL.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Curl reads 0 as no time limit, so zero and negative values become 1 ms.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, std::max(1L, timeoutMs));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, timeoutMs));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    if (!caBundle.empty()) {
        curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, addExtraAuthorities);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &caBundle);
    }

    CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK) {
        // Here ok means that a reply arrived, whatever its status: a 404 gives ok true and status
        // 404.
        t.response.ok = true;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &t.response.status);
        return t.response;
    }
    t.response.ok = false;
    // A partial body is dropped, while headers already received stay. The cancel flag is tested
    // before the curl code, so a cancelled request reads as "cancelled" whichever error ended it.
    t.response.body.clear();
    if (cancelled && cancelled->load())
        t.response.error = "cancelled";
    else if (rc == CURLE_WRITE_ERROR)
        t.response.error = "reply larger than " + std::to_string(Http::kMaxBodyBytes) + " bytes";
    else
        t.response.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(rc));
    Debug::logWarning("HTTP GET " + Http::redactUrl(url) + " failed: " + t.response.error);
    return t.response;
}

// One worker thread per asynchronous request; finished replies wait in
// `done` until the main thread drains them.
struct Pending {
    Http::RequestId id = 0;
    Http::Completion completion;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    HttpResponse response;
    std::thread worker;
};

struct Async {
    std::mutex mutex;
    Http::RequestId nextId = 1;
    std::vector<std::unique_ptr<Pending>> requests;

    // All requests are flagged before the first join, so the transfers wind down together instead
    // of one after another.
    ~Async() {
        // Program exit: abort transfers and wait for their threads.
        for (auto& p : requests) p->cancelled = true;
        for (auto& p : requests)
            if (p->worker.joinable()) p->worker.join();
    }
};
Async& async() {
    static Async a;
    return a;
}

}  // namespace

HttpResponse Http::get(const std::string& url, long timeoutMs) { return perform(url, timeoutMs, nullptr); }

Http::RequestId Http::getAsync(const std::string& url, long timeoutMs, Completion done) {
    auto p = std::make_unique<Pending>();
    // The worker keeps this pointer. It stays valid when the list grows, since only the owning
    // pointers move, and whatever removes a request joins its worker before destroying it.
    Pending* raw = p.get();
    raw->completion = std::move(done);
    {
        std::lock_guard lock(async().mutex);
        raw->id = async().nextId++;
        async().requests.push_back(std::move(p));
    }
    raw->worker = std::thread([raw, url, timeoutMs] {
        HttpResponse r = perform(url, timeoutMs, &raw->cancelled);
        // Reply and flag are set under the list's lock, so deliverCompleted never sees a finished
        // request with half a reply.
        std::lock_guard lock(async().mutex);
        raw->response = std::move(r);
        raw->finished = true;
    });
    return raw->id;
}

void Http::cancel(RequestId id) {
    std::unique_ptr<Pending> gone;
    {
        std::lock_guard lock(async().mutex);
        auto& list = async().requests;
        auto it = std::find_if(list.begin(), list.end(), [id](const auto& p) { return p->id == id; });
        // An id already delivered or cancelled is ignored.
        if (it == list.end()) return;
        (*it)->cancelled = true;
        // Taken out of the list, the request can no longer be delivered, so its completion will
        // not run. The join waits until the lock is released, because the worker needs that lock
        // to store its reply and would otherwise deadlock with this thread.
        gone = std::move(*it);
        list.erase(it);
    }
    if (gone->worker.joinable()) gone->worker.join();
}

void Http::cancelAll() {
    std::vector<std::unique_ptr<Pending>> gone;
    {
        std::lock_guard lock(async().mutex);
        // Empties the list in one step; as in cancel, the joins follow outside the lock and no
        // completion runs.
        gone.swap(async().requests);
    }
    for (auto& p : gone) p->cancelled = true;
    for (auto& p : gone)
        if (p->worker.joinable()) p->worker.join();
}

void Http::deliverCompleted() {
    std::vector<std::unique_ptr<Pending>> ready;
    {
        std::lock_guard lock(async().mutex);
        auto& list = async().requests;
        // Moves finished requests to the back, both groups keeping their order. With 1 and 3
        // finished and 2 running, the list becomes 2, 1, 3, and then 1 and 3 are taken out.
        auto split = std::stable_partition(list.begin(), list.end(), [](const auto& p) { return !p->finished; });
        for (auto it = split; it != list.end(); ++it) ready.push_back(std::move(*it));
        list.erase(split, list.end());
    }
    // Completions run outside the lock: they may start new requests.
    for (auto& p : ready) {
        // The worker has already stored its reply, so this wait is short; a std::thread must be
        // joined before it is destroyed.
        if (p->worker.joinable()) p->worker.join();
        if (p->completion) p->completion(p->response);
    }
}

// Also counts replies that have arrived but are not yet delivered.
int Http::pendingCount() {
    std::lock_guard lock(async().mutex);
    return static_cast<int>(async().requests.size());
}

void Http::setCaBundle(const std::string& path) {
    std::lock_guard lock(settings().mutex);
    settings().caBundle = path;
}

std::string Http::caBundle() {
    std::lock_guard lock(settings().mutex);
    return settings().caBundle;
}

}  // namespace eng
