#pragma once
// Checks of what content and set-up must provide. A failed check logs one
// line naming the object, "check: <where>: <what> (<file>:<line>)", once per
// place, and the game goes on: players never see a crash for a content gap.
// Where a handler is installed it is called too; the test build installs one
// that fails the running test, so a gap cannot pass a test quietly.
//
//   _an = getComponentInChildren<eng::Animator>(true);
//   if (!ENG_CHECK(_an, &gameObject(), "no Animator")) return;
#include <string>

namespace eng {

class GameObject;

class Check {
public:
    using Handler = void (*)(const std::string& line);

    // nullptr: log only.
    static void setHandler(Handler handler);
    // Reports a failed check; ENG_CHECK calls it.
    static void failed(const GameObject* at, const char* what, const char* file, int line);
    // Forgets which failures were reported (World::reset calls it).
    static void reset();
};

}  // namespace eng

// True when `cond` holds; otherwise reports the failure at object `at` and is false.
#define ENG_CHECK(cond, at, what) \
    (static_cast<bool>(cond) ? true : (::eng::Check::failed((at), (what), __FILE__, __LINE__), false))
