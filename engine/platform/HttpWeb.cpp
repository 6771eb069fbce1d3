/*
 * Runs each asynchronous GET as a browser fetch and holds the result until the main loop asks for
 * it. getAsync adds an entry to a shared list and starts the fetch; the fetch callbacks look the
 * entry up by id, fill in its response and mark it finished; deliverCompleted later takes the
 * finished entries out and runs their completions. An entry stays in the list until it is
 * delivered or cancelled, which is what pendingCount counts.
 */
#include "engine/platform/Http.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/Debug.h"

// In the page, requests go through the browser's fetch, which checks
// certificates itself. A page's main thread may not block, so only the
// asynchronous requests work; a blocking one answers with an error at once.

namespace eng {
namespace {

struct Pending {
    Http::RequestId id = 0;
    Http::Completion completion;
    // Null once the fetch has been closed or when it could not be started, so abort does not close
    // it twice.
    emscripten_fetch_t* fetch = nullptr;
    bool finished = false;
    // Set before emscripten_fetch_close, which can call onError for a transfer still under way;
    // finish then leaves the entry alone.
    bool closing = false;
    HttpResponse response;
};

struct Async {
    Http::RequestId nextId = 1;
    std::vector<std::unique_ptr<Pending>> requests;
};
Async& async() {
    static Async a;
    return a;
}

Pending* find(Http::RequestId id) {
    for (auto& p : async().requests)
        if (p->id == id) return p.get();
    return nullptr;
}

void readHeaders(emscripten_fetch_t* f, HttpResponse& r) {
    size_t n = emscripten_fetch_get_response_headers_length(f);
    if (n == 0) return;
    // One byte more than the reported length, for the terminating zero.
    std::string text(n + 1, '\0');
    emscripten_fetch_get_response_headers(f, text.data(), text.size());
    char** pairs = emscripten_fetch_unpack_response_headers(text.c_str());
    if (!pairs) return;
    // Names and values alternate in the array, and a null pointer ends it.
    for (char** p = pairs; p[0] && p[1]; p += 2) r.headers.emplace_back(p[0], p[1]);
    emscripten_fetch_free_unpacked_response_headers(pairs);
}

// A 404 comes in through onError with status 404, so it still counts as a reply and keeps its body
// and headers.
void finish(emscripten_fetch_t* f, bool transferred) {
    auto id = Http::RequestId(reinterpret_cast<uintptr_t>(f->userData));
    Pending* p = find(id);
    if (!p || p->closing) return;  // cancelled: whoever closes it frees it
    HttpResponse& r = p->response;
    r.status = f->status;
    // The browser reports network failures, refused certificates and
    // time-outs as status 0.
    r.ok = transferred || f->status != 0;
    // Tested before the copy into body; a reply of exactly 64 MiB still passes.
    if (r.ok && size_t(f->numBytes) > Http::kMaxBodyBytes) {
        r.ok = false;
        r.error = "reply body too large";
    } else if (r.ok) {
        r.body.assign(f->data, size_t(f->numBytes));
        readHeaders(f, r);
    } else {
        r.error = f->statusText[0] ? f->statusText : "request failed";
    }
    p->finished = true;
    // Body and headers are copied by now, since closing releases the fetch and its data.
    p->fetch = nullptr;
    p->closing = true;
    emscripten_fetch_close(f);
}

void onSuccess(emscripten_fetch_t* f) { finish(f, true); }
void onError(emscripten_fetch_t* f) { finish(f, false); }

void abort(Pending& p) {
    if (!p.fetch) return;
    p.closing = true;
    emscripten_fetch_close(p.fetch);
    p.fetch = nullptr;
}

}  // namespace

HttpResponse Http::get(const std::string& url, long) {
    HttpResponse r;
    r.error = "blocking requests are not available in the browser";
    Debug::log("Http: " + redactUrl(url) + ": " + r.error);
    return r;
}

Http::RequestId Http::getAsync(const std::string& url, long timeoutMs, Completion done) {
    auto p = std::make_unique<Pending>();
    Pending* raw = p.get();
    raw->id = async().nextId++;
    raw->completion = std::move(done);
    async().requests.push_back(std::move(p));

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Zero or a negative value means no time limit.
    attr.timeoutMSecs = timeoutMs > 0 ? unsigned(timeoutMs) : 0;
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    // The id travels instead of a pointer to the entry: after a cancel the look-up finds nothing,
    // where a pointer would dangle.
    attr.userData = reinterpret_cast<void*>(uintptr_t(raw->id));
    raw->fetch = emscripten_fetch(&attr, url.c_str());
    // The failure takes the usual path, so the completion runs from deliverCompleted and not
    // inside this call.
    if (!raw->fetch) {
        raw->finished = true;
        raw->response.error = "cannot start an HTTP request";
    }
    return raw->id;
}

void Http::cancel(RequestId id) {
    auto& list = async().requests;
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& p) { return p->id == id; });
    if (it == list.end()) return;
    // Taken out of the list before the abort, so a callback raised by the close no longer finds
    // it. A finished request has no fetch left, and dropping the entry is enough.
    std::unique_ptr<Pending> gone = std::move(*it);
    list.erase(it);
    abort(*gone);
}

void Http::cancelAll() {
    std::vector<std::unique_ptr<Pending>> gone;
    gone.swap(async().requests);
    for (auto& p : gone) abort(*p);
}

void Http::deliverCompleted() {
    std::vector<std::unique_ptr<Pending>> ready;
    auto& list = async().requests;
    // Finished entries move to the back in the order they were started: with 1 and 3 finished and
    // 2 running, the list becomes 2, 1, 3.
    auto split = std::stable_partition(list.begin(), list.end(), [](const auto& p) { return !p->finished; });
    for (auto it = split; it != list.end(); ++it) ready.push_back(std::move(*it));
    list.erase(split, list.end());
    // Completions may start new requests.
    for (auto& p : ready)
        if (p->completion) p->completion(p->response);
}

int Http::pendingCount() { return static_cast<int>(async().requests.size()); }

namespace {
std::string& caBundlePath() {
    static std::string s;
    return s;
}
}  // namespace

// The browser keeps its own authorities; the setting is only remembered.
void Http::setCaBundle(const std::string& path) { caBundlePath() = path; }
std::string Http::caBundle() { return caBundlePath(); }

}  // namespace eng
