#pragma once
// The won-hero popup's turntable: while a finger drags on it the hero turns
// with the finger and the popup's own spinner rests; on release the spinner
// takes over again.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEvents.h"

namespace eng {
class Camera;
}

class LootBoxPopapController;

class PopapHeroTwist : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
public:
    bool _startDrag = false;
    eng::Ref<LootBoxPopapController> _lootBoxPopapController;
    eng::Ref<eng::Transform> _cont_y;
    eng::Ref<eng::Camera> _camMain;
    eng::Vec2 firstPoint{0};

    void start() override;
    void update() override;

    void pointEnter();
    void pointExit();
    void twistX(float x);
    eng::Vec2 getTouchPosAdaptiv(eng::Vec2 pos) const;

    void onPointerDown(eng::PointerEventData&) override { pointEnter(); }
    void onPointerUp(eng::PointerEventData&) override { pointExit(); }
};
