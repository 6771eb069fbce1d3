/*
 * Plays the rifle's smoke whenever the hero it is bound to fires. It binds once in awake and again
 * each time the level controller announces a changed hero, moving its shot handler from the old
 * hero to the new one. Both subscriptions are dropped in onDestroy.
 */
#include "game/player/SmoleRiffle.h"

#include "engine/core/Content.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameControll.h"
#include "game/player/HeroController.h"

ENG_COMPONENT(SmoleRiffle) {}

void SmoleRiffle::awake() {
    _effect = eng::Content::component<eng::ParticleSystem>(gameObject(), "ParticleSystem");
    _gc = GameControll::gameControll.get();
    if (GameControll* gc = _gc.get()) gc->OnHeroChenchedEvent.add(this, &SmoleRiffle::bindHero);
    bindHero();
}

void SmoleRiffle::bindHero() {
    HeroController* hero = gameObject().getComponentInParent<HeroController>();
    if (!hero)
        if (GameControll* gc = _gc.get()) hero = dynamic_cast<HeroController*>(gc->hero.get());
    // For an unchanged hero the handler stays registered as it is; adding it again would play the
    // smoke twice per shot.
    if (hero == _hero.get()) return;
    if (HeroController* old = _hero.get()) old->OnShotEvent.remove(this, &SmoleRiffle::onShot);
    _hero = hero;
    if (hero) hero->OnShotEvent.add(this, &SmoleRiffle::onShot);
}

void SmoleRiffle::onDestroy() {
    if (HeroController* hero = _hero.get()) hero->OnShotEvent.remove(this, &SmoleRiffle::onShot);
    if (GameControll* gc = _gc.get()) gc->OnHeroChenchedEvent.remove(this, &SmoleRiffle::bindHero);
}

void SmoleRiffle::onShot() {
    if (eng::ParticleSystem* effect = _effect.get()) effect->play();
}
