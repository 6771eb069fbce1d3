#pragma once
// Smoke from the hero's rifle after each shot. The level controller swaps the
// hero model at start, so the smoke follows the hero it is told about.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class ParticleSystem;
}
class GameControll;
class HeroController;

class SmoleRiffle : public eng::Component {
public:
    void awake() override;
    void onDestroy() override;

private:
    void onShot();
    // Listens to the hero carrying this rifle, else the level's hero.
    void bindHero();

    eng::Ref<HeroController> _hero;
    eng::Ref<GameControll> _gc;
    eng::Ref<eng::ParticleSystem> _effect;
};
