/*
 * Plays a looping background sound chosen from GameSetting, and for the congresman kind adds a
 * crowd on a second source. start() loads the clips and subscribes to the controller's
 * OnAttemptEvent; the first such event swaps the crowd's loop for a clip played once.
 */
#include "game/audio/AmbienceMusic.h"

#include "engine/core/Content.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"

ENG_COMPONENT(AmbienceMusic) {}

void AmbienceMusic::start() {
    using Kind = GameSetting::ambilanceType;
    // Without a GameSetting the day ambience plays; the congresman kind uses the day clip too.
    const Kind kind = GameSetting::gameSetting ? GameSetting::gameSetting->ambilance : Kind::day;
    _sity = eng::Content::load<eng::AudioClip>(&gameObject(), kind == Kind::night ? "sound/ambilance/City_Ambience_night"
                                                                     : "sound/ambilance/City_Ambience_day");
    _sours = getComponent<eng::AudioSource>();
    if (!_sours) _sours = gameObject().addComponent<eng::AudioSource>();
    _sours->clip = _sity;
    _sours->loop = true;
    _sours->play();
    if (_sity) eng::Debug::log("ambience: " + _sity->name());

    if (kind == Kind::congresman) {
        _cinatorRelox = eng::Content::load<eng::AudioClip>(&gameObject(), "sound/ambilance/Senator_Crowd_Happy_no_City_Ambience");
        _cinatorAttempt = eng::Content::load<eng::AudioClip>(&gameObject(), "sound/ambilance/Senator_Crowd_Scream_no_City_Ambience");
        auto* crowd = gameObject().addComponent<eng::AudioSource>();
        crowd->playOnAwake = false;
        crowd->clip = _cinatorRelox;
        crowd->loop = true;
        crowd->play();
        _second = crowd;
    }
    _gc = GameControll::gameControll.get();
    if (GameControll* gc = _gc.get()) gc->OnAttemptEvent.add(this, &AmbienceMusic::onAttempt);
}

void AmbienceMusic::onDestroy() {
    if (GameControll* gc = _gc.get()) gc->OnAttemptEvent.remove(this, &AmbienceMusic::onAttempt);
}

// Handles only the first attempt: it unsubscribes at once and empties _gc, so onDestroy() has
// nothing left to remove.
void AmbienceMusic::onAttempt() {
    if (GameControll* gc = _gc.get()) gc->OnAttemptEvent.remove(this, &AmbienceMusic::onAttempt);
    _gc.reset();
    // _second is set only for the congresman kind; otherwise the event changes no sound.
    if (eng::AudioSource* crowd = _second.get()) {
        crowd->stop();
        crowd->clip = _cinatorAttempt;
        crowd->loop = false;
        crowd->play();
    }
}
