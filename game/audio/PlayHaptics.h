#pragma once
// Lets scene events play a touch pattern: bind PlayHaptic to the event.
#include "engine/core/Component.h"

namespace game {

class PlayHaptics : public engine::Component {
public:
    enum class HapticType { Click = 0, Success = 1, Failure = 2 };

    static void RegisterType();
    const char* TypeName() const override { return "PlayHaptics"; }

    /// Click: the ordinary touch feedback (follows the tactile setting); Success and Failure:
    /// the haptics patterns.
    void PlayHaptic();

    HapticType _HapticType = HapticType::Click;
};

}  // namespace game
