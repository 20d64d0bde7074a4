/*
 * Plays the trash can's particle effect and counts each request to do so; the count rises even
 * when no particle system is set.
 */
#include "game/inventory/UIInventoryTrash.h"

#include "engine/meta/Reflect.h"
#include "engine/particles/ParticleSystem.h"

namespace game {

void UIInventoryTrash::RegisterType() {
    engine::meta::Class<UIInventoryTrash>("UIInventoryTrash")
        .Base<engine::Component>()
        .Field("_Particle", &UIInventoryTrash::_Particle)
        .Method("ShowParticles", &UIInventoryTrash::ShowParticles);
}

void UIInventoryTrash::ShowParticles() {
    ++_shown;
    if (auto* p = _Particle.Get()) p->Play();
}

}  // namespace game
