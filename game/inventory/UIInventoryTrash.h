#pragma once
// The trash can of the bar, shown while a removable item is dragged.
#include "engine/particles/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"


namespace game {

class UIInventoryTrash : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "UIInventoryTrash"; }

    /// Plays the discard effect.
    void ShowParticles();
    int ParticlesShown() const { return _shown; }

private:
    engine::Ref<engine::ParticleSystem> _Particle;
    int _shown = 0;
};

}  // namespace game
