#pragma once
// A ball joint with cone limits, as ragdolls use: it ties this object's body
// to `connectedBody` at `anchor` (in this object's space). `axis` is the
// twist axis and `swingAxis` the first swing axis, both in this object's
// space; limits are in degrees. The pose when the joint is built is its rest
// pose. Collisions between the two bodies are off.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Rigidbody;
class PhysicsWorld;
struct JointState;

class CharacterJoint : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0};
    Vec3 axis{1, 0, 0};
    Vec3 swingAxis{0, 1, 0};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;
    // Kept for content; the solver keeps the bodies together without it.
    bool enableProjection = false;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<JointState> state_;
};

}  // namespace eng
