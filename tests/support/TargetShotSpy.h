#pragma once
// Hears the shots of a special target through the animation events that
// fire them: the sniper's, both hands of a boss, the congressman's pistol.
// It registers the component: include it from one file of a test program.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace test {

class TargetShotSpy : public eng::Component {
public:
    std::vector<float> sniper, right, left, pistol;
    void sniperShotEffect() { sniper.push_back(eng::Time::time()); }
    void effectShotPlay(bool) { right.push_back(eng::Time::time()); }
    void effectShotLeft() { left.push_back(eng::Time::time()); }
};

}  // namespace test

ENG_COMPONENT_NAMED(test::TargetShotSpy, TargetShotSpy, "TargetShotSpy") {
    t.method("sniperShotEffect", &test::TargetShotSpy::sniperShotEffect);
    t.method("effectShotPlay", &test::TargetShotSpy::effectShotPlay);
    t.method("effectShotLeft", &test::TargetShotSpy::effectShotLeft);
}
