#pragma once
// The tracer of the first-person gun: flies straight along its facing for a
// fixed number of physics steps, then hides until it is fired again. The gun
// camera casts the hits itself.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
class TrailRenderer;
}  // namespace eng
class GameControll;
class HeroController;

class BulletTrailEffectTommyGan : public eng::Component {
public:
    void setVector(const eng::Vec3& vec);
    bool flying() const { return _start; }

    void awake() override;
    void fixedUpdate() override;

private:
    void stop();

    bool _start = false;
    eng::Vec3 _direction{0, 0, 1};
    int _innet = 120;
    float _speed = 2;
    eng::Ref<eng::Camera> _camMain;
    eng::Ref<HeroController> _hero;
    eng::Ref<GameControll> _gc;
    eng::Ref<eng::TrailRenderer> _trail;
};
