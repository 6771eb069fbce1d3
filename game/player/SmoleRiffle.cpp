#include "game/player/SmoleRiffle.h"

#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameControll.h"
#include "game/player/HeroController.h"

ENG_COMPONENT(SmoleRiffle) {}

void SmoleRiffle::awake() {
    GameControll* gc = GameControll::gameControll.get();
    HeroController* hero = gc ? dynamic_cast<HeroController*>(gc->hero.get()) : nullptr;
    if (!hero) hero = gameObject().getComponentInParent<HeroController>();
    _hero = hero;
    _effect = getComponent<eng::ParticleSystem>();
    if (hero) hero->OnShotEvent.add(this, &SmoleRiffle::onShot);
}

void SmoleRiffle::onDestroy() {
    if (HeroController* hero = _hero.get()) hero->OnShotEvent.remove(this, &SmoleRiffle::onShot);
}

void SmoleRiffle::onShot() {
    if (eng::ParticleSystem* effect = _effect.get()) effect->play();
}
