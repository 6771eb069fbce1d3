#pragma once
// The level's ambience: the city by day or night, and in congressman levels
// a cheering crowd that turns to screams when the enemies are alarmed.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng
class GameControll;

class AmbienceMusic : public eng::Component {
public:
    eng::AudioSource* citySource() const { return _sours.get(); }
    eng::AudioSource* crowdSource() const { return _second.get(); }

    void start() override;
    void onDestroy() override;

private:
    void onAttempt();

    eng::Ref<eng::AudioSource> _sours;
    eng::Ref<eng::AudioSource> _second;
    std::shared_ptr<eng::AudioClip> _sity, _cinatorRelox, _cinatorAttempt;
    eng::Ref<GameControll> _gc;
};
