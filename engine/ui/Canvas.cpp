/*
 * Keeps a list of the enabled canvases and turns it into one flat list of graphics, bottom first.
 * onEnable and onDisable maintain the list; drawing picks the canvases that sort for themselves,
 * orders them, and walks the hierarchy below each. Nested canvases that do not sort for themselves
 * are gathered as part of the walk from the canvas above. Disabled canvases are passed over
 * throughout, as if the object had none.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Screen.h"

namespace eng {

namespace {
std::vector<Canvas*>& registry() {
    // Never destroyed: objects may outlive static destruction order at exit.
    static auto* list = new std::vector<Canvas*>();
    return *list;
}
long long nextSerial = 0;

// getComponent is a quick way out for objects with no canvas. The loop is still needed because an
// object can hold several, and the first may be disabled.
Canvas* enabledCanvasOn(const GameObject& go) {
    if (!go.getComponent<Canvas>()) return nullptr;  // remembered per object
    for (const auto& comp : go.components())
        if (auto* c = dynamic_cast<Canvas*>(comp.get()); c && c->enabled()) return c;
    return nullptr;
}
}  // namespace

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) {
        // A nested canvas has no scale of its own: the walk passes any canvases in between and
        // asks the root one, whose CanvasScaler decides.
        for (GameObject* g = gameObject().parentObject(); g; g = g->parentObject())
            if (Canvas* c = enabledCanvasOn(*g); c && c->isRootCanvas()) return c->scaleFactor();
    }
    auto* scaler = getComponent<CanvasScaler>();
    if (scaler && scaler->enabled()) return scaler->computeScale(Screen::width(), Screen::height());
    return 1;
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject().parentObject(); g; g = g->parentObject())
        if (enabledCanvasOn(*g)) return false;
    return true;
}

// Climbs by recursion: without an override the nearest enabled canvas above is asked in turn,
// until one overrides sorting or has none above it. A canvas sorts for itself exactly when this
// returns itself.
const Canvas* Canvas::sortingCanvas() const {
    if (overrideSorting) return this;
    for (GameObject* g = gameObject().parentObject(); g; g = g->parentObject())
        if (Canvas* c = enabledCanvasOn(*g)) return c->sortingCanvas();
    return this;
}

void Canvas::onEnable() {
    // A fresh number on each enable, so turning a canvas off and on again puts it above others
    // with the same sortingOrder.
    serial_ = ++nextSerial;
    registry().push_back(this);
}

void Canvas::onDisable() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Canvas*>& Canvas::all() { return registry(); }

namespace {
void collect(const Transform& t, const Canvas* owner, std::vector<Graphic*>& out) {
    const GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    // Such a canvas has its own entry in the sorted list, so walking into it here would draw its
    // graphics twice. The test against owner lets the walk start on the canvas's own object.
    if (Canvas* c = enabledCanvasOn(go); c && c != owner && c->sortingCanvas() == c) return;  // drawn on its own
    if (go.getComponent<Graphic>())  // remembered per object: most hold none
        for (const auto& comp : go.components())
            if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->enabled()) out.push_back(g);
    // Children come after their parent's graphics, so they draw on top of it.
    for (Transform* child : t.children()) collect(*child, owner, out);
}
}  // namespace

std::vector<Graphic*> Canvas::graphicsInDrawOrder() {
    std::vector<Graphic*> out;
    graphicsInDrawOrder(out);
    return out;
}

void Canvas::graphicsInDrawOrder(std::vector<Graphic*>& out) {
    static std::vector<Canvas*> sorting;  // storage kept from frame to frame
    sorting.clear();
    for (Canvas* c : registry())
        if (c->sortingCanvas() == c) sorting.push_back(c);
    // Serials are unique, so the order is total and a plain sort (which
    // needs no buffer) gives what a stable one would.
    std::sort(sorting.begin(), sorting.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->serial_ < b->serial_;
    });
    out.clear();
    for (Canvas* c : sorting) collect(c->transform(), c, out);
}

ENG_COMPONENT(Canvas) {
    t.field("sortingOrder", &Canvas::sortingOrder);
    t.field("overrideSorting", &Canvas::overrideSorting);
}

}  // namespace eng
