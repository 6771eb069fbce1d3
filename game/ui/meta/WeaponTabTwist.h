#pragma once
// The weapon window's turntable: drag sideways to turn the weapon, up and
// down to tilt it; let go and it eases back; a spin turns it once around
// when another weapon is equipped.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEvents.h"

namespace eng {
class Camera;
}

class WeaponTabTwist : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
public:
    eng::Ref<eng::Transform> _cont_x;
    eng::Ref<eng::Transform> _cont_y;
    eng::Vec2 firstPoint{0};
    eng::Ref<eng::Camera> _camMain;
    bool _startDrag = false;
    bool _startTwistSwich = false;
    eng::Quat _startX{1, 0, 0, 0};
    eng::Quat _startY{1, 0, 0, 0};
    eng::Quat _endTwistSwich{0, 1, 0, 0};

    void start() override;
    void update() override;

    void twistSwich();
    void twistX(float x);
    void twistY(float y);
    void dragToStart();
    void pointEnter();
    void pointExit();
    eng::Vec2 getTouchPosAdaptiv(eng::Vec2 pos) const;

    void onPointerDown(eng::PointerEventData&) override { pointEnter(); }
    void onPointerUp(eng::PointerEventData&) override { pointExit(); }

private:
    eng::Task spin();
    eng::SequenceId _spin = 0;
};
