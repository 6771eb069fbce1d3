#pragma once
// On a moving car: a prop it runs into that can be knocked over (it carries
// PushedMy) is pushed aside, once, by the prop itself.
#include "engine/core/Component.h"

class CarPushObject : public eng::Component {
public:
    void onCollisionEnter(const eng::Collision& collision) override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    static void pushFrom(eng::GameObject* touched);
};
