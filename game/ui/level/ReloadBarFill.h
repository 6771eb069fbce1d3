#pragma once
// The reload bar's fill follows its animator: while the state "reload" plays,
// the child "Fill" shows how far the clip has run; otherwise it is empty.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Image;
}  // namespace eng

class ReloadBarFill : public eng::Component {
public:
    void awake() override;
    void lateUpdate() override;

private:
    eng::Ref<eng::Animator> _anim;
    eng::Ref<eng::Image> _fill;
};
