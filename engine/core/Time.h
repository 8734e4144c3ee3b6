#pragma once
// Frame time. Headless, "real" time is simulated too: each frame advances it by its dt, so a run
// depends only on its inputs.
#include <cstdint>

namespace vl {

class Time {
public:
    static float deltaTime();  // scaled; fixedDeltaTime inside FixedUpdate and the physics step
    static float unscaledDeltaTime();
    static float smoothDeltaTime() { return deltaTime(); }
    static float fixedDeltaTime();
    static void set_fixedDeltaTime(float seconds);  // > 0; 0.02 by default
    static float fixedUnscaledDeltaTime() { return fixedDeltaTime(); }
    static float maximumDeltaTime();  // a long frame counts at most this (1/3 s)
    static void set_maximumDeltaTime(float seconds);
    static float timeScale();
    static void set_timeScale(float scale);  // >= 0; negative is clamped to 0 with an error
    static float time();                     // scaled seconds since start (fixed time in FixedUpdate)
    static float fixedTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static int frameCount();
    static bool inFixedTimeStep();

private:
    friend class Engine;
    static void Reset();
};

}  // namespace vl
