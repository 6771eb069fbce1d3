/*
 * Works out the combined opacity and interaction flags for an object by walking from it up to the
 * root. The three queries share one walk and differ only in how they fold the groups in. Nothing
 * is cached, so a change to a group shows in the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace eng {

namespace {
// Visits the enabled groups from the object up, stopping after one that ignores its parents.
template <class F> void forGroups(const GameObject& go, F&& f) {
    for (const GameObject* g = &go; g; g = g->parentObject()) {
        bool stop = false;
        for (CanvasGroup* c : g->getComponents<CanvasGroup>()) {
            // A disabled group adds nothing, and its ignoreParentGroups does not stop the walk
            // either.
            if (!c->enabled()) continue;
            f(*c);
            // The walk ends only after the whole object is visited, so its other groups still
            // count whatever their order.
            stop = stop || c->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::effectiveAlpha(const GameObject& go) {
    float a = 1;
    // Two nested groups at 0.5 give 0.25. Clamping each factor keeps an alpha above 1 from
    // cancelling another group's fade.
    forGroups(go, [&](const CanvasGroup& c) { a *= math::clamp01(c.alpha); });
    return a;
}

bool CanvasGroup::effectiveInteractable(const GameObject& go) {
    bool on = true;
    forGroups(go, [&](const CanvasGroup& c) { on = on && c.interactable; });
    return on;
}

bool CanvasGroup::effectiveBlocksRaycasts(const GameObject& go) {
    bool on = true;
    forGroups(go, [&](const CanvasGroup& c) { on = on && c.blocksRaycasts; });
    return on;
}

ENG_COMPONENT(CanvasGroup) {
    t.field("alpha", &CanvasGroup::alpha);
    t.field("interactable", &CanvasGroup::interactable);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace eng
