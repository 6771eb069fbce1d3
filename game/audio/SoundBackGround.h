#pragma once
// The background music: two tracks played one after the other for the whole
// run. With sound off the music still advances, silently, so switching sound
// on is heard at once.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/core/Save.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

class SoundBackGround : public eng::Component {
public:
    std::shared_ptr<eng::AudioClip> _first;
    std::shared_ptr<eng::AudioClip> _second;

    eng::AudioSource* source() const { return _sourc.get(); }

    void awake() override;
    void start() override;

private:
    eng::Task alternate();
    // The log names each track as it comes up.
    void announce() const;
    eng::Task playLater(float seconds);

    eng::Ref<eng::AudioSource> _sourc;
    Save _saveGame;
};
