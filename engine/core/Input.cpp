/*
 * Turns queued touch and key events into state the game can poll for one frame. The press, move
 * and release calls only append to a queue. beginFrame first retires the last frame's edges, then
 * applies the queue in arrival order, and the getters read the result. Everything lives in one
 * static State, with finger 0 mirrored as the mouse. The down and up flags last until the next
 * beginFrame, so it has to run once ahead of each frame's game code.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <map>
#include <set>

namespace eng {
namespace {
struct Pending {
    enum Kind { Press, Move, Release, KeyDown, KeyUp } kind;
    int id;
    Vec2 pos;
};
struct State {
    std::vector<Pending> queue;
    std::vector<Touch> touches;
    std::map<int, Vec2> lastPos;
    // keys holds what is pressed now; down and up hold only the changes of the current frame.
    std::set<int> keys, down, up;
    bool mouseDown = false, mouseUp = false, mouseHeld = false;
    Vec2 mouse{0};
};
State& st() {
    static State s;
    return s;
}
}  // namespace

void Input::beginFrame() {
    auto& s = st();
    // Ended touches go; the rest are stationary unless moved this frame.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
    s.down.clear();
    s.up.clear();
    s.mouseDown = s.mouseUp = false;

    // A press and its release within one frame are seen on two frames, so
    // the game always sees the began phase.
    std::vector<Pending> queue;
    // The batch is taken out first because the loop pushes postponed events back into s.queue.
    // They then stand ahead of anything injected later.
    queue.swap(s.queue);
    std::set<int> deferredTouches, deferredKeys;
    for (const Pending& e : queue) {
        bool isKey = e.kind == Pending::KeyDown || e.kind == Pending::KeyUp;
        // Fingers and keys have separate sets, since a finger id and a key code can be the same
        // number.
        auto& deferred = isKey ? deferredKeys : deferredTouches;
        if (deferred.count(e.id)) {
            s.queue.push_back(e);
            continue;
        }
        auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
        bool defer = false;
        switch (e.kind) {
            case Pending::Press:
                if (it == s.touches.end()) {
                    s.touches.push_back({e.id, TouchPhase::Began, e.pos, Vec2(0)});
                    if (e.id == 0) s.mouseDown = s.mouseHeld = true;
                }
                if (e.id == 0) s.mouse = e.pos;
                break;
            case Pending::Move:
                if (it != s.touches.end()) {
                    // Several moves in one frame add up: from x 10 to 14 and then to 20 leaves a
                    // delta of 10.
                    it->deltaPosition += e.pos - it->position;
                    it->position = e.pos;
                    // A touch that began this frame stays Began when it moves; the release case
                    // below tests for that phase.
                    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                }
                if (e.id == 0) s.mouse = e.pos;
                break;
            case Pending::Release:
                if (it == s.touches.end()) break;
                // Next frame the touch has turned Stationary before this release is replayed, so
                // it then goes through.
                if (it->phase == TouchPhase::Began) {
                    defer = true;
                    break;
                }
                it->phase = TouchPhase::Ended;
                if (e.id == 0) {
                    s.mouseUp = true;
                    s.mouseHeld = false;
                }
                break;
            case Pending::KeyDown:
                // A repeated press of a held key gives no second down edge.
                if (!s.keys.count(e.id)) {
                    s.keys.insert(e.id);
                    s.down.insert(e.id);
                }
                break;
            case Pending::KeyUp:
                if (s.down.count(e.id)) {
                    defer = true;
                    break;
                }
                // Releasing a key that is not held erases nothing and so reports no up edge.
                if (s.keys.erase(e.id)) s.up.insert(e.id);
                break;
        }
        if (defer) {
            // Later events of the same finger or key keep their order behind it.
            deferred.insert(e.id);
            s.queue.push_back(e);
        }
    }
}

int Input::touchCount() { return int(st().touches.size()); }
// An index out of range gives a shared default touch, whose phase is Began, so check touchCount
// first. The reference points into the live list, which the next beginFrame may change.
const Touch& Input::getTouch(int i) {
    static Touch none;
    auto& t = st().touches;
    return i >= 0 && i < int(t.size()) ? t[size_t(i)] : none;
}
const std::vector<Touch>& Input::touches() { return st().touches; }
// Still true on the release frame, when mouseHeld has already been cleared.
bool Input::getMouseButton(int b) { return b == 0 && (st().mouseHeld || st().mouseUp); }
bool Input::getMouseButtonDown(int b) { return b == 0 && st().mouseDown; }
bool Input::getMouseButtonUp(int b) { return b == 0 && st().mouseUp; }
Vec2 Input::mousePosition() { return st().mouse; }
bool Input::getKey(int k) { return st().keys.count(k) > 0; }
bool Input::getKeyDown(int k) { return st().down.count(k) > 0; }
bool Input::getKeyUp(int k) { return st().up.count(k) > 0; }
bool Input::anyKeyDown() { return !st().down.empty() || st().mouseDown; }

void Input::pressTouch(int id, Vec2 p) { st().queue.push_back({Pending::Press, id, p}); }
void Input::moveTouch(int id, Vec2 p) { st().queue.push_back({Pending::Move, id, p}); }
void Input::releaseTouch(int id) { st().queue.push_back({Pending::Release, id, {}}); }
void Input::pressKey(int k) { st().queue.push_back({Pending::KeyDown, k, {}}); }
void Input::releaseKey(int k) { st().queue.push_back({Pending::KeyUp, k, {}}); }

// Also drops events that are queued but not yet applied.
void Input::reset() { st() = State{}; }

}  // namespace eng
