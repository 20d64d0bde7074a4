#pragma once
// Frame time as game code reads it. Scaled time follows the time scale; unscaled does not.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime();          ///< scaled seconds of this frame
    static float unscaledDeltaTime();  ///< real seconds of this frame
    static double time();              ///< scaled seconds since start
    static double unscaledTime();      ///< unscaled seconds since start
    static float fixedDeltaTime();     ///< seconds of one fixed step
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();
    /// Wall-clock seconds since the process started (never scaled, never fixed-step).
    static double realtimeSinceStartup();
    /// True inside the fixed-step phase (deltaTime then reads the fixed step).
    static bool inFixedTimeStep();
    /// The frame rate the game asks for (the window backend caps to it); 0 = uncapped.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
