/*
 * Formats a failed check into one line, logs each distinct line once until reset() and passes it
 * to the handler; one mutex guards the handler and the reported lines.
 */
#include "engine/core/Check.h"

#include <mutex>
#include <set>

#include "engine/core/Content.h"
#include "engine/core/Debug.h"

namespace eng {

namespace {

struct State {
    std::mutex mutex;
    Check::Handler handler = nullptr;
    std::set<std::string> reported;
};

State& st() {
    static State s;
    return s;
}

// "game/actors/BanditBase.cpp" from a compiler's full path.
std::string shortFile(const char* file) {
    std::string f = file ? file : "";
    for (const char* root : {"/game/", "/engine/", "/app/", "/tools/"}) {
        size_t at = f.rfind(root);
        if (at != std::string::npos) return f.substr(at + 1);
    }
    return f;
}

}  // namespace

void Check::setHandler(Handler handler) {
    std::lock_guard lock(st().mutex);
    st().handler = handler;
}

void Check::failed(const GameObject* at, const char* what, const char* file, int line) {
    const std::string text =
        "check: " + Content::where(at) + ": " + (what ? what : "") + " (" + shortFile(file) + ":" + std::to_string(line) + ")";
    // Both are set under the lock and used after it, so a handler may call back into Check without
    // deadlock. The handler gets repeats too; only the log drops them.
    Handler handler;
    bool fresh;
    {
        std::lock_guard lock(st().mutex);
        handler = st().handler;
        fresh = st().reported.insert(text).second;
    }
    if (fresh) Debug::logError(text);
    if (handler) handler(text);
}

void Check::reset() {
    std::lock_guard lock(st().mutex);
    st().reported.clear();
}

}  // namespace eng
