#pragma once
// Relays the start, pause and end of any cut-scene of the level to the scene's listeners
// (music that ducks, an object that hides while the camera flies past).
#include "engine/event/SceneEvent.h"
#include "game/core/MonoSingleton.h"

namespace game {

class CinematicGlobalEvent : public MonoSingleton<CinematicGlobalEvent> {
public:
    const char* TypeName() const override { return "CinematicGlobalEvent"; }
    static void RegisterType();

    engine::SceneEvent<> OnPlayed;
    engine::SceneEvent<> OnPaused;
    engine::SceneEvent<> OnStopped;
};

}  // namespace game
