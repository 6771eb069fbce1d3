#pragma once
// What the model turntables share: touches mapped onto a 1080-unit-wide
// screen, the finger's step while a drag runs, and one spin all the way round.
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"

namespace eng {
class Camera;
}

class TurntableDrag {
public:
    // A viewport position in pixels of `cam` (the screen without one) on the 1080-wide scale.
    static eng::Vec2 adaptiv(const eng::Camera* cam, eng::Vec2 pos);

    // Where the first finger is now, for a drag that starts on the press (the
    // press reaches the component after the frame saw the finger go down).
    static std::optional<eng::Vec2> pressPoint(const eng::Camera* cam);

    // One frame of a drag: where the first finger moved to, for the caller to
    // turn by its distance from `first` and then remember. On the frame the
    // finger goes down `first` becomes its point and nothing is returned.
    static std::optional<eng::Vec2> step(const eng::Camera* cam, eng::Vec2& first);

    // Turns `t` about the vertical axis by the weapon settings' spin speed each
    // frame until a full turn is done, then puts it back to `start`.
    static eng::Task spinAround(eng::Ref<eng::Transform> t, eng::Quat start);
};
