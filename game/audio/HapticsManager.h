#pragma once
// The haptics engine's named patterns: soft click, click, success and failure. The calls are
// static so any code can reach them; the pattern routines belong to the registered instance
// (kept for the whole run), or run on their own when there is none.
//
// Success and failure ignore the tactile response setting (they mark a puzzle's outcome);
// a request while the same pattern still plays is dropped.
#include "engine/routine/Routine.h"
#include "game/core/MonoSingleton.h"

#include <string_view>

namespace game {

class HapticsManager : public MonoSingleton<HapticsManager> {
public:
    static constexpr std::string_view HAPTICS_ENGINE_CREATED = "Haptics engine created";
    static constexpr std::string_view HAPTICS_ENGINE_ERROR = "Haptics engine error";

    static void RegisterType();
    const char* TypeName() const override { return "HapticsManager"; }

    /// Asks the device for its haptics engine (done once, when the instance registers).
    void InitEngine();

    static void PlaySoftClick();
    static void PlayClick();
    static void PlaySuccess();
    static void PlayFailure();
    /// One transient tap.
    static void PlayHaptics(float intensity, float sharpness);
    /// One continuous buzz of `duration` seconds.
    static void PlayHaptics(float intensity, float sharpness, float duration);

    static bool IsSuccessPlaying() { return _successRoutine.IsRunning(); }
    static bool IsFailurePlaying() { return _failureRoutine.IsRunning(); }

protected:
    void Init() override { InitEngine(); }

private:
    static engine::RoutineHandle Run(engine::Routine routine);
    static engine::Routine SuccessPattern();
    static engine::Routine FailurePattern();

    static inline engine::RoutineHandle _successRoutine;
    static inline engine::RoutineHandle _failureRoutine;
};

}  // namespace game
