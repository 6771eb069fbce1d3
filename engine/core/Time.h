#pragma once
// Frame time, scaled and unscaled, the fixed physics step and the frame count.
// Inside a physics step deltaTime() answers the fixed step, as callers expect.
#include <cstdint>

namespace eng {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();            // scaled seconds since start (fixed time inside a step)
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float step);
    static float maximumDeltaTime();
    static int64_t frameCount();
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static bool inFixedStep();

    // Driven by the engine loop.
    struct Clock;
    static Clock& clock();
};

struct Time::Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
    double accumulator = 0;
    void reset() { *this = Clock{}; }
};

}  // namespace eng
