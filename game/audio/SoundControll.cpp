/*
 * Plays clips by path, each through an AudioSource added just for that sound. play() forwards to
 * the instance registered in sound; playSound() looks the clip up, puts the source on the target
 * or on its own object, and leaves the rest to playSequence(), which waits, sets the source up,
 * starts it and schedules its removal. awake() fills the clip map early through the same lookup
 * that later requests use.
 */
#include "game/audio/SoundControll.h"

#include "engine/core/Content.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

ENG_COMPONENT(SoundControll) { t.field("volume", &SoundControll::volume); }

eng::Ref<SoundControll> SoundControll::sound;

namespace {

// Loaded up front: the sounds of every shot and hit, so the first shot of a
// level does not wait for the disk.
const char* const kPreloaded[] = {
    "sound/Weapons/Hero_sniper/Hero_rif_1/Riffle_1_shoot_1",
    "sound/Weapons/Hero_sniper/Hero_rif_1/Riffle_1_shoot_2",
    "sound/Weapons/Hero_sniper/Riffle_Reload_after_shoot",
    "sound/Weapons/Hero_sniper/Riffle_Draw_1",
    "sound/Weapons/Hero_sniper/Riffle_Draw_2",
    "sound/Weapons/Hero_sniper/Riffle_Draw_3",
    "sound/Weapons/Hero_tommy/Tommy_Hero_shoot",
    "sound/Weapons/Hero_tommy/Mag_in",
    "sound/Weapons/Hero_tommy/Mag_out",
    "sound/Impact_hero/bullet_impact_body_flesh_1",
    "sound/Impact_hero/bullet_impact_body_flesh_2",
    "sound/Impact_hero/bullet_impact_body_flesh_3",
    "sound/Enemy_pistol/Enemy_revolver_1",
    "sound/Enemy_pistol/Enemy_revolver_2",
    "sound/Enemy_riffle/Enemy_rifle_1",
    "sound/Enemy_riffle/Enemy_rifle_2",
    "sound/Weapons/Enemy_tommy/Enemy_tommy",
    "sound/Impact_walls/bullet_impact_1",
    "sound/Impact_walls/bullet_impact_2",
    "sound/Impact_walls/bullet_impact_3",
    "sound/Impact_walls/bullet_impact_4",
    "sound/Explosions/Explosion",
    "sound/Explosions/crash/crash_1",
    "sound/Explosions/crash/crash_2",
    "sound/Explosions/crash/crash_3",
    "sound/Explosions/crash/crash_4",
    "sound/Explosions/crash/crash_5",
};

}  // namespace

void SoundControll::awake() {
    sound = this;
    for (const char* path : kPreloaded) clipFor(path);
}

void SoundControll::onDestroy() {
    // A newer instance may have registered itself since, and its entry must stay.
    if (sound == this) sound.reset();
}

// Only looks, without loading or adding an entry. Null means either a path not asked for yet or
// one whose load failed.
std::shared_ptr<eng::AudioClip> SoundControll::getClip(const std::string& name) const {
    auto it = _allSound.find(name);
    return it == _allSound.end() ? nullptr : it->second;
}

std::shared_ptr<eng::AudioClip> SoundControll::clipFor(const std::string& names) {
    auto it = _allSound.find(names);
    if (it != _allSound.end()) return it->second;
    std::shared_ptr<eng::AudioClip> clip = eng::Content::load<eng::AudioClip>(&gameObject(), names);
    // A missing clip is remembered too, so it is reported once, not per shot.
    _allSound[names] = clip;
    return clip;
}

void SoundControll::play(const std::string& names, float val, float timeWait, eng::GameObject* target, bool loop,
                         float timeToDestroyLoop) {
    if (SoundControll* s = sound.get()) s->playSound(names, val, timeWait, target, loop, timeToDestroyLoop);
}

void SoundControll::playSound(const std::string& names, float val, float timeWait, eng::GameObject* target, bool loop,
                              float timeToDestroyLoop) {
    std::shared_ptr<eng::AudioClip> clip = clipFor(names);
    if (!clip) {
        eng::Debug::logWarning("SoundControll: no clip '" + names + "'");
        return;
    }
    // A sound without a target sits on the controller's own object and is played flat.
    eng::GameObject& owner = target ? *target : gameObject();
    auto* source = owner.addComponent<eng::AudioSource>();
    source->playOnAwake = false;
    startSequence(playSequence(source, clip, val, timeWait, target != nullptr, loop, timeToDestroyLoop));
}

// The arguments are taken by value because the sequence can outlive the call that started it. The
// shared pointer keeps the clip alive through the delay, while the Ref lets the source disappear
// with its object.
eng::Task SoundControll::playSequence(eng::Ref<eng::AudioSource> source, std::shared_ptr<eng::AudioClip> clip,
                                      float val, float timeWait, bool positioned, bool loop,
                                      float timeToDestroyLoop) {
    if (timeWait > 0) co_await eng::WaitSeconds(timeWait);
    eng::AudioSource* s = source.get();
    if (!s) co_return;  // its object went during the delay
    s->clip = clip;
    s->loop = loop;
    // val applies to flat sounds only; a positioned one keeps the source's own volume and relies
    // on distance.
    if (positioned) {
        s->rolloffMode = eng::AudioRolloffMode::Linear;
        s->minDistance = 1;
        s->maxDistance = 100;
        s->spatialBlend = 1;
    } else {
        s->volume = val;
        s->spatialBlend = 0;
    }
    s->play();
    // The time runs from the start of play, not from the request: a 2 second clip delayed by 3
    // seconds loses its source about 5 seconds after the call. A loop with no positive time gets
    // no scheduled removal.
    if (!loop) eng::destroy(s, clip->length());
    else if (timeToDestroyLoop > 0) eng::destroy(s, timeToDestroyLoop);
}
