/*
 * Swaps a whole pane for a broken one, once. HitGlass first stops a collider, then turns or hides
 * the pane, shows the broken model, plays the sound and, for one effect type, spawns splinters.
 * The glass, brokenGlass and brokenGlassSound references may be left empty; the step that needs
 * one is then skipped.
 */
#include "game/props/BrokenGlass.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

ENG_COMPONENT(BrokenGlass) {
    t.field("glass", &BrokenGlass::glass);
    t.field("brokenGlass", &BrokenGlass::brokenGlass);
    t.field("brokenGlassSound", &BrokenGlass::brokenGlassSound);
    t.field("glassEffectType", &BrokenGlass::glassEffectType);
    t.field("removeGlass", &BrokenGlass::removeGlass);
    t.field("rotateAngle", &BrokenGlass::rotateAngle);
    t.field("volume", &BrokenGlass::volume);
    t.field("isGlassHit", &BrokenGlass::isGlassHit);
    t.method("HitGlass", &BrokenGlass::HitGlass);
}

void BrokenGlass::HitGlass() {
    if (isGlassHit) return;
    isGlassHit = true;
    // The first collider below the pane's object stops bullets no more.
    for (size_t i = 0; i < transform().childCount(); ++i) {
        // Only the children and what lies below them are searched; a collider on this object
        // itself is left alone.
        if (auto* c = transform().child(i)->gameObject().getComponentInChildren<eng::Collider>(true)) {
            c->setEnabled(false);
            break;
        }
    }
    if (glass) {
        if (removeGlass) glass->setActive(false);
        else glass->transform().rotate(eng::Vec3(0, 1, 0), rotateAngle, eng::Space::Self);
    }
    if (brokenGlass) brokenGlass->setActive(true);
    if (brokenGlassSound) {
        auto* source = gameObject().addComponent<eng::AudioSource>();
        source->clip = brokenGlassSound;
        source->volume = volume;
        source->play();
        // The source is added just for this sound, so it goes when the clip has run its length.
        eng::destroy(source, brokenGlassSound->length());
    }
    // Types two and three spawn no splinters here.
    if (glassEffectType == GlassEffectType::one) {
        if (eng::GameObject* tmpl = eng::Resources::loadPrefab("VFX/glass_big")) {
            eng::GameObject* fx = eng::instantiate(*tmpl, transform().position(), transform().rotation(), &transform());
            eng::destroy(fx, 2.0f);
        }
    }
}
