#pragma once
// The hero lobby's turntable: drag on its area to turn the hero, let go and
// the hero eases back to face the player; a spin turns it once around when
// the shown hero or skin changes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEvents.h"

namespace eng {
class Camera;
}

class PopapHeroTwistLobby : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
public:
    bool _startDrag = false;
    eng::Ref<eng::Transform> _cont_y;
    eng::Ref<eng::Camera> _camMain;
    eng::Quat _startQut{1, 0, 0, 0};
    eng::Vec2 firstPoint{0};
    bool _startTwistSwich = false;

    void start() override;
    void update() override;

    void twistSwich();
    void pointEnter();
    void pointExit();
    void twistX(float x);
    eng::Vec2 getTouchPosAdaptiv(eng::Vec2 pos) const;

    void onPointerDown(eng::PointerEventData&) override { pointEnter(); }
    void onPointerUp(eng::PointerEventData&) override { pointExit(); }

private:
    eng::Task spin();
    eng::SequenceId _spin = 0;
};
