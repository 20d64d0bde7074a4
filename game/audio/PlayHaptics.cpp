/*
 * Maps the component's _HapticType to a feedback call: Click goes to Vibration, the other two to
 * HapticsManager's patterns.
 */
#include "game/audio/PlayHaptics.h"

#include "engine/meta/Reflect.h"
#include "game/audio/HapticsManager.h"
#include "game/audio/Vibration.h"

namespace game {

void PlayHaptics::RegisterType() {
    // The registered strings are separate from the C++ names, so renaming an enumerator or member
    // here leaves the registered name unchanged.
    engine::meta::Enum<HapticType>("PlayHaptics.HapticType")
        .Value("Click", HapticType::Click)
        .Value("Success", HapticType::Success)
        .Value("Failure", HapticType::Failure);
    engine::meta::Class<PlayHaptics>("PlayHaptics")
        .Base<engine::Component>()
        .Field("_HapticType", &PlayHaptics::_HapticType)
        .Method("PlayHaptic", &PlayHaptics::PlayHaptic);
}

void PlayHaptics::PlayHaptic() {
    switch (_HapticType) {
        case HapticType::Click:
            Vibration::Trigger();
            break;
        case HapticType::Success:
            HapticsManager::PlaySuccess();
            break;
        case HapticType::Failure:
            HapticsManager::PlayFailure();
            break;
    }
}

}  // namespace game
