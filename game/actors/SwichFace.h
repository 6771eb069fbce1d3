#pragma once
// Picks the face region of the head's texture atlas: calm, alarmed, dead,
// and which of four faces a boss wears.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Renderer;
}

class SwichFace : public eng::Component {
public:
    eng::Ref<eng::Renderer> _head;

    void swichAttempt(bool isBoss, bool cop);
    void swichDead(bool isBoss, bool cop);
    // Boss::FaceTypeEnum as a number: 0..3.
    void bossIdle(int type);

    eng::Vec2 faceOffset() const;
    void awake() override;

private:
    void setOffset(const eng::Vec2& offset);
};
