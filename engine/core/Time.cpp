/*
 * Reads and sets one clock shared by the whole process, built on first use and advanced by the
 * world's step. While a physics step runs, the delta and the time answer with their fixed
 * counterparts.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace eng {

Time::Clock& Time::clock() {
    static Clock c;
    return c;
}

float Time::deltaTime() { return clock().inFixedStep ? clock().fixedDeltaTime : clock().deltaTime; }
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
float Time::time() { return float(clock().inFixedStep ? clock().fixedTime : clock().time); }
float Time::unscaledTime() { return float(clock().unscaledTime); }
float Time::realtimeSinceStartup() { return float(clock().unscaledTime); }
float Time::timeScale() { return clock().timeScale; }
// A negative scale becomes 0: game time can stop but not run backwards.
void Time::setTimeScale(float s) { clock().timeScale = std::max(0.0f, s); }
float Time::fixedDeltaTime() { return clock().fixedDeltaTime; }
// The floor matters to World::fixedSteps(), whose loop would never catch up with a zero step.
void Time::setFixedDeltaTime(float s) { clock().fixedDeltaTime = std::max(0.0001f, s); }
float Time::maximumDeltaTime() { return clock().maximumDeltaTime; }
int64_t Time::frameCount() { return clock().frameCount; }
int Time::targetFrameRate() { return clock().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { clock().targetFrameRate = fps; }
bool Time::inFixedStep() { return clock().inFixedStep; }

}  // namespace eng
