/*
 * Reads and adjusts the single clock owned by Runtime, swapping in the fixed-step values while its
 * inFixed flag is set; only the real-time query bypasses that clock.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

#include <chrono>

namespace engine {

namespace {
const auto kProcessStart = std::chrono::steady_clock::now();
Runtime::Clock& C() { return Runtime::Get().clock(); }
}  // namespace

float Time::deltaTime() { return C().inFixed ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
double Time::time() { return C().inFixed ? C().fixedTime : C().time; }
double Time::unscaledTime() { return C().unscaledTime; }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
// The floor keeps a step from being zero or negative: 0 stores 0.0001, and so does NaN, because
// the comparison is then false.
void Time::SetFixedDeltaTime(float seconds) { C().fixedDeltaTime = seconds > 1e-4f ? seconds : 1e-4f; }
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) { C().timeScale = scale > 0 ? scale : 0; }
int64_t Time::frameCount() { return C().frameCount; }
bool Time::inFixedTimeStep() { return C().inFixed; }
int Time::targetFrameRate() { return C().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { C().targetFrameRate = fps > 0 ? fps : 0; }

double Time::realtimeSinceStartup() {
    // A steady clock, so setting the system time cannot make it jump.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

}  // namespace engine
