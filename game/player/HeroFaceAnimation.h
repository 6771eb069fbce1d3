#pragma once
// The hero's face: blinks now and then and closes its eyes for good when the
// hero dies. The face texture holds the open eyes at the rest offset and the
// closed eyes a quarter of the texture lower.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class MeshRenderer;
}

class HeroFaceAnimation : public eng::Component {
public:
    static eng::Ref<HeroFaceAnimation> heroFaceInstance;

    void dead();
    bool isDead() const { return _dead; }
    bool eyesClosed() const;

    void awake() override;
    void onDestroy() override;

private:
    eng::Task blink();
    eng::Vec2 offset() const;
    void setOffset(const eng::Vec2& o);

    eng::Ref<eng::MeshRenderer> _head;
    bool _dead = false;
    eng::Vec2 _startOffset{0};
    eng::SequenceId _blinking = 0;
};
