#pragma once
// The bar over a wounded bandit: a red strip for the health left and an
// orange one that trails behind it, shown after a hit and hidden 0.4 s plus
// `_timeToHide` later.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class Transform;
}
class BanditBase;

class HealthBarNew : public eng::Component {
public:
    float _timeToHide = 2;

    void setEnemy(BanditBase* enemy, bool isBoss, bool defence);
    void setDamage();

    float redFill() const;
    float orangeFill() const;
    void awake() override;

private:
    eng::Task trailSequence(unsigned generation);
    static void setFill(eng::Transform* strip, float fill);
    static float fillOf(const eng::Transform* strip);

    eng::Ref<BanditBase> _enemy;
    eng::Ref<eng::Transform> _red;
    eng::Ref<eng::Transform> _orange;
    // Each hit starts a new trail; an older one sees it is stale and ends.
    unsigned _trailGeneration = 0;
};
