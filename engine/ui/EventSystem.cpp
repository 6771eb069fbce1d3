/*
 * Each update matches the frame's touches to stored pointers by finger id and sends them through
 * down, move or up. These raycast for the object under the finger, climb its parents to the
 * nearest one with a fitting handler, and call the active handlers on it. The objects found at
 * press time stay in the pointer as Refs, so later drags and the release go to them even when the
 * finger has moved elsewhere. The static functions that read or set the selection reach the system
 * through one shared instance pointer.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace eng {

namespace {
EventSystem* instance = nullptr;

// The first object from `go` upwards with an active component implementing I.
template <class I> GameObject* handlerObject(GameObject* go) {
    // Disabled components are passed over, so a press on a disabled handler can still reach one
    // further up.
    for (GameObject* g = go; g; g = g->parentObject())
        for (auto& c : g->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return g;
    return nullptr;
}

template <class I, class F> void execute(GameObject* go, F&& f) {
    if (!go) return;
    // Targets are gathered before the first call, because a handler may change the object's
    // components; each is checked again right before its own call.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) f(*dynamic_cast<I*>(c));
}

std::vector<GameObject*> chain(GameObject* go) {
    std::vector<GameObject*> out;
    // Runs from the object up to its root, the order hover relies on; null gives an empty list.
    for (GameObject* g = go; g; g = g->parentObject()) out.push_back(g);
    return out;
}

GameObject* hitObject(const Vec2& p) {
    Graphic* g = EventSystem::raycast(p);
    return g ? &g->gameObject() : nullptr;
}
}  // namespace

EventSystem::EventSystem() { instance = this; }
EventSystem::~EventSystem() {
    // A newer system may have taken the pointer over, so only its present holder clears it.
    if (instance == this) instance = nullptr;
}

EventSystem* EventSystem::current() { return instance; }

Graphic* EventSystem::raycast(const Vec2& p) {
    static std::vector<Graphic*> graphics;  // storage kept: pointers are followed every frame
    Canvas::graphicsInDrawOrder(graphics);
    // Walks from the last drawn graphic back, so what is seen on top is tested first. A graphic
    // that fails a test does not block: the search goes on below it.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (!CanvasGroup::effectiveBlocksRaycasts(g->gameObject())) continue;
        if (g->raycast(p)) return g;
    }
    return nullptr;
}

bool EventSystem::isPointerOverGameObject() {
    for (const Touch& t : Input::touches())
        if (raycast(t.position)) return true;
    return false;
}

bool EventSystem::isPointerOverGameObject(int fingerId) {
    for (const Touch& t : Input::touches())
        if (t.fingerId == fingerId) return raycast(t.position) != nullptr;
    return false;
}

GameObject* EventSystem::currentSelectedGameObject() { return instance ? instance->selected_.get() : nullptr; }

void EventSystem::setSelectedGameObject(GameObject* go) {
    // Only the reference changes; no handler is told.
    if (instance) instance->selected_ = go;
}

void EventSystem::update(float) {
    std::vector<int> seen;
    for (const Touch& t : Input::touches()) {
        seen.push_back(t.fingerId);
        auto it = pointers_.find(t.fingerId);
        // A finger first seen in a later phase, for instance after a reset, is treated as newly
        // pressed.
        if (t.phase == TouchPhase::Began || it == pointers_.end()) {
            Pointer& p = pointers_[t.fingerId];
            p = Pointer{};
            p.data.pointerId = t.fingerId;
            p.data.position = p.data.pressPosition = t.position;
            down(p);
            it = pointers_.find(t.fingerId);
            // A touch that begins and ends within one frame falls through, so its up and click
            // still follow its down.
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
        }
        Pointer& p = it->second;
        // Must precede the next line, which overwrites the old position: 100 to 110 gives a delta
        // of 10.
        p.data.delta = t.position - p.data.position;
        p.data.position = t.position;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            up(p);
            pointers_.erase(it);
        } else {
            move(p);
        }
    }
    // Fingers that vanished without an end (a reset input) are released.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (std::find(seen.begin(), seen.end(), it->first) == seen.end()) {
            up(it->second);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
}

void EventSystem::hover(Pointer& p, GameObject* now) {
    GameObject* old = p.enter.get();
    if (old == now) return;
    // Moving from child C to child D of the same parent B exits C and enters D; B and everything
    // above it are in both chains and hear nothing.
    std::vector<GameObject*> oldChain = chain(old), newChain = chain(now);
    auto shared = [](const std::vector<GameObject*>& v, GameObject* g) { return std::find(v.begin(), v.end(), g) != v.end(); };
    for (GameObject* g : oldChain) {
        if (shared(newChain, g)) break;
        execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.onPointerExit(p.data); });
    }
    // Set between the two loops, so exit handlers still see the old object in pointerEnter and
    // enter handlers the new one.
    p.enter = now;
    p.data.pointerEnter = now;
    for (GameObject* g : newChain) {
        if (shared(oldChain, g)) break;
        execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.onPointerEnter(p.data); });
    }
}

void EventSystem::down(Pointer& p) {
    GameObject* hit = hitObject(p.data.position);
    hover(p, hit);
    GameObject* press = handlerObject<IPointerDownHandler>(hit);
    execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.onPointerDown(p.data); });
    p.click = handlerObject<IPointerClickHandler>(hit);
    // When nothing handles down, the click object holds the press, so its up handlers still run.
    p.press = press ? press : p.click.get();
    p.drag = handlerObject<IDragHandler>(hit);
    p.data.pointerPress = p.press.get();
    GameObject* selectable = handlerObject<Selectable>(hit);
    // A press that finds no Selectable clears the selection.
    selected_ = selectable;
}

void EventSystem::move(Pointer& p) {
    hover(p, hitObject(p.data.position));
    // A resting finger sends no drag, and there is no minimum distance beyond that.
    if (p.data.delta != Vec2(0))
        execute<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.onDrag(p.data); });
}

void EventSystem::up(Pointer& p) {
    execute<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.onPointerUp(p.data); });
    GameObject* hit = hitObject(p.data.position);
    // A click needs the release over the object that took the press.
    if (GameObject* click = p.click.get(); click && handlerObject<IPointerClickHandler>(hit) == click)
        execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.onPointerClick(p.data); });
    // A lifted finger is over nothing, so the objects still entered get their exit, after up and
    // click.
    hover(p, nullptr);
    p.data.pointerPress = nullptr;
}

void EventSystem::reset() {
    // Pointers are dropped without up or exit calls.
    pointers_.clear();
    selected_.reset();
}

ENG_REGISTER_SYSTEM(EventSystem);

}  // namespace eng
