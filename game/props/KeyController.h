#pragma once
// The key a dead bandit drops: it appears in front of the camera, grows,
// then flies, spinning and speeding up, to the key slot of the HUD, where
// the level controller counts it. While it flies the win window waits.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/TweenSequence.h"

namespace eng {
class Camera;
class Transform;
}  // namespace eng

class KeyController : public eng::Component {
public:
    eng::AnimationCurve tweenScale;
    float scale = 1;
    float timeScale = 1;
    eng::Vec3 rotationAngel{0};
    float moveInner = 0.05f;
    float moveInnerSpeed = 1.1f;
    float distanceEnd = 0.05f;
    eng::Vec3 localWorldPoint{0};

    bool flying() const { return _start && !_end; }
    bool arrivedAtSlot() const { return _end; }

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

private:
    void arrive();
    // Where the slot marker is, in the key's parent space.
    eng::Vec3 slotInKeySpace();

    eng::Ref<eng::Camera> _camera;
    eng::SequencePtr _sequence;
    eng::Ref<eng::Transform> _containerEnd;
    eng::Ref<eng::Transform> _parentEnd;
    eng::Ref<eng::GameObject> _endEffect;
    eng::Ref<eng::GameObject> _key;
    bool _start = false;
    bool _end = false;
    bool _counted = false;
    float _timeToStartTween = 1;
};
