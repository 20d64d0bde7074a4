#pragma once
// Rumble on a connected game controller: the desktop's stand-in for a phone's vibration motor
// and haptics engine.
//
//   engine::Rumble::Play(0.8f, 0.4f, 0.05f);  // heavy and sharp motors, 50 ms
//
// Controllers are only looked for once a window is up (the video subsystem is running) and
// BQ_RUMBLE is not "0": headless runs, tests and tools never open the controller subsystem, and
// every call is then a cheap no-op that returns false. A controller plugged in later is picked
// up (the list is looked at no more than once a second while none is open).
namespace engine {

class Rumble {
public:
    /// True when a controller that can rumble is connected.
    static bool Available();
    /// Runs the low-frequency (heavy) and high-frequency (sharp) motors at 0..1 for `seconds`,
    /// replacing what was running. False when nothing rumbled.
    static bool Play(float low, float high, float seconds);
    /// Stops the motors.
    static void Stop();
    /// Switches controller use on or off for the rest of the run (off closes the controller).
    static void SetEnabled(bool enabled);
    /// Closes the controller (shutdown).
    static void Shutdown();
};

}  // namespace engine
