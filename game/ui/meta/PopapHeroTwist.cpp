/*
 * Turns the popup's hero stand with a dragging finger. A press stops the popup's own spinner and
 * records the starting point, update() turns the stand by each movement, and the release starts
 * the spinner again.
 */
#include "game/ui/meta/PopapHeroTwist.h"

#include <optional>

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "game/ui/meta/LootBoxPopapController.h"
#include "game/ui/meta/TurntableDrag.h"

ENG_COMPONENT(PopapHeroTwist) {
    t.field("_camMain", &PopapHeroTwist::_camMain);
    t.method("pointEnter", &PopapHeroTwist::pointEnter);
    t.method("pointExit", &PopapHeroTwist::pointExit);
}

void PopapHeroTwist::start() {
    _lootBoxPopapController = LootBoxPopapController::lootBoxPopapController;
    LootBoxPopapController* popup = _lootBoxPopapController.get();
    if (!popup) {
        eng::Content::missing(&gameObject(), "LootBoxPopapController in the scene");
        return;
    }
    // The stand belongs to the popup, so without one there is nothing to turn and twistX() does
    // nothing.
    if (eng::GameObject* stand = popup->conteynerY.get()) _cont_y = &stand->transform();
}

void PopapHeroTwist::update() {
    if (!_startDrag) return;
    if (std::optional<eng::Vec2> at = TurntableDrag::step(_camMain.get(), firstPoint)) {
        twistX(at->x);
        // Moved on after each turn, so the next frame adds only its own movement.
        firstPoint = *at;
    }
}

void PopapHeroTwist::twistX(float x) {
    // Half a unit of angle per unit of travel, in the opposite sense: dragging from 100 to 140
    // turns by -20.
    if (eng::Transform* t = _cont_y.get()) t->rotate({0, 1, 0}, -0.5f * (x - firstPoint.x));
}

eng::Vec2 PopapHeroTwist::getTouchPosAdaptiv(eng::Vec2 pos) const { return TurntableDrag::adaptiv(_camMain.get(), pos); }

void PopapHeroTwist::pointEnter() {
    _startDrag = true;
    // If no press point is available, the last recorded one is kept.
    if (std::optional<eng::Vec2> at = TurntableDrag::pressPoint(_camMain.get())) firstPoint = *at;
    if (LootBoxPopapController* popup = _lootBoxPopapController.get()) popup->stopTwist();
    if (eng::Transform* t = _cont_y.get()) t->setLocalRotation(eng::Quat{1, 0, 0, 0});
}

void PopapHeroTwist::pointExit() {
    _startDrag = false;
    if (LootBoxPopapController* popup = _lootBoxPopapController.get()) popup->startTwist();
}
