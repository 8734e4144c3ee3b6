#pragma once
// The phone's vibration motor. Headless, every vibration is counted and logged so tests and scripted
// runs can see it.
namespace vl {

class Handheld {
public:
    static void Vibrate();
    static int vibrationCount();        // since start or the last reset
    static float lastVibrationTime();   // unscaled seconds; -1 when there was none
    static void ResetVibrationCount();  // Engine::Reset does it too
};

}  // namespace vl
