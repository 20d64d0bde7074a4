/*
 * Registers three events as named fields; CinematicScene raises them when a cut-scene starts,
 * pauses or comes to its end.
 */
#include "game/level/CinematicGlobalEvent.h"

#include "engine/meta/Reflect.h"

namespace game {

void CinematicGlobalEvent::RegisterType() {
    engine::meta::Class<CinematicGlobalEvent>("CinematicGlobalEvent")
        .Base<engine::Component>()
        .Field("OnPlayed", &CinematicGlobalEvent::OnPlayed)
        .Field("OnPaused", &CinematicGlobalEvent::OnPaused)
        .Field("OnStopped", &CinematicGlobalEvent::OnStopped);
}

}  // namespace game
