/*
 * Plays two clips in turn through one source that survives scene loads. awake() picks the opening
 * clip and starts alternate(), which waits out the clip's length, swaps in the other one and
 * starts it, for as long as the source exists. Sound is switched through the listener's volume,
 * not the source's, and with sound off playLater() starts the track after a delay.
 */
#include "game/audio/SoundBackGround.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/core/GameControll.h"
#include "game/core/SaveFile.h"

ENG_COMPONENT(SoundBackGround) {
    t.field("_first", &SoundBackGround::_first);
    t.field("_second", &SoundBackGround::_second);
}

namespace {
// With sound off a track starts this much later, at volume 0.
constexpr float kSilentDelay = 5.0f;
}  // namespace

void SoundBackGround::awake() {
    // Only the level controller repairs the record; the music just reads it.
    _saveGame = SaveFile::read();
    _sourc = getComponent<eng::AudioSource>();
    if (!_sourc) _sourc = gameObject().addComponent<eng::AudioSource>();
    eng::AudioSource* s = _sourc.get();
    s->playOnAwake = false;
    s->loop = true;
    s->clip = eng::Random::range(0, 100) < 50 ? _first : _second;
    startSequence(alternate());
    announce();
    if (_saveGame.musucEnable) {
        eng::AudioListener::setVolume(1.0f);
        s->play();
    } else {
        eng::AudioListener::setVolume(0.0f);
        startSequence(playLater(kSilentDelay));
    }
}

void SoundBackGround::start() { eng::dontDestroyOnLoad(&gameObject()); }

void SoundBackGround::announce() const {
    if (eng::AudioSource* s = _sourc.get())
        if (s->clip) eng::Debug::log("music: " + s->clip->name());
}

eng::Task SoundBackGround::playLater(float seconds) {
    co_await eng::WaitSeconds(seconds);
    if (eng::AudioSource* s = _sourc.get()) s->play();
}

eng::Task SoundBackGround::alternate() {
    while (true) {
        eng::AudioSource* s = _sourc.get();
        if (!s) co_return;
        // With no clip the length counts as 0 and the wait is one second, so the loop can't spin
        // without pausing.
        const float length = s->clip ? s->clip->length() : 0.0f;
        co_await eng::WaitSeconds(length > 0 ? length : 1.0f);
        // The source may have been destroyed during the wait, so it is fetched and tested again.
        s = _sourc.get();
        if (!s) co_return;
        // Clips are told apart by name. An empty clip counts as not the first, so _first comes
        // next.
        const bool wasFirst = s->clip && _first && s->clip->name() == _first->name();
        s->clip = wasFirst ? _second : _first;
        announce();
        GameControll* gc = GameControll::gameControll.get();
        if (!gc) {
            s->play();
        } else if (gc->MusicEnable()) {
            eng::AudioListener::setVolume(1.0f);
            s->play();
        } else {
            eng::AudioListener::setVolume(0.0f);
            startSequence(playLater(kSilentDelay));
        }
    }
}
