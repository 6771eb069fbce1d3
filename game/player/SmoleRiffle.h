#pragma once
// Smoke from the hero's rifle after each shot.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class ParticleSystem;
}
class HeroController;

class SmoleRiffle : public eng::Component {
public:
    void awake() override;
    void onDestroy() override;

private:
    void onShot();

    eng::Ref<HeroController> _hero;
    eng::Ref<eng::ParticleSystem> _effect;
};
