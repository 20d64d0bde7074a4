/*
 * Gathers the registrations of the six sound and haptics components in one call; a new component
 * needs its RegisterType added to this list.
 */
#include "game/audio/AudioTypes.h"

#include "game/audio/AudioMuffler.h"
#include "game/audio/ClickSound.h"
#include "game/audio/HapticsManager.h"
#include "game/audio/PlayHaptics.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundManagerProxy.h"

namespace game::audio {

void RegisterTypes() {
    SoundManager::RegisterType();
    AudioMuffler::RegisterType();
    ClickSound::RegisterType();
    SoundManagerProxy::RegisterType();
    HapticsManager::RegisterType();
    PlayHaptics::RegisterType();
}

}  // namespace game::audio
