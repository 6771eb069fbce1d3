#pragma once
// The triggers of the bandit and civilian animator graphs
// (content/animators), each named once.
class ActorTriggers {
public:
    static constexpr const char* goToPoint = "goToPoint";
    static constexpr const char* pointStay = "pointStay";
    static constexpr const char* idle = "idle";
    static constexpr const char* walk = "walk";
    static constexpr const char* run = "run";
    static constexpr const char* shot = "shot";
    static constexpr const char* aim = "aim";
    static constexpr const char* fear = "fear";
    static constexpr const char* attampt = "attampt";
};
