#pragma once
// A sound for a puzzle piece reaching one state (a lock clicking open), on the piece's object.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

#include <memory>

namespace game {

class ItemAudio : public engine::Component {
public:
    const char* TypeName() const override { return "ItemAudio"; }
    static void RegisterType();

    /// Silences this piece for good (designer-bound).
    void DisableAudio() { _disableAudio = true; }
    /// Whether a change to `state` plays the sound now.
    bool ShouldPlay(int state) const;

protected:
    void Awake() override;

private:
    void OnStateChanged(int state);

    std::shared_ptr<engine::AudioClip> _audioClip;
    int _playOnState = 0;
    bool _vibration = false;
    bool _disableAudio = false;
    /// The piece on the same object (a component that is a puzzle item).
    engine::Ref<engine::Component> _puzzleItem;
    engine::Subscription _stateChanged;
};

}  // namespace game
