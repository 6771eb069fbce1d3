#pragma once
// A tween that moves a three-component vector from startValue to endValue;
// others read it with getValueResults().
#include "game/ui/level/TweenLerp.h"

class TweenVector : public TweenLerp<eng::Vec3> {};
