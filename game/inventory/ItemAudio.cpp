/*
 * Plays one clip when the puzzle piece on the same object reports a chosen state. Awake finds the
 * piece and subscribes to its state event; each report passes through ShouldPlay before
 * SoundManager is asked to play.
 */
#include "game/inventory/ItemAudio.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "game/audio/SoundManager.h"
#include "game/level/Clickable.h"
#include "game/level/TutorialManager.h"
// Only the piece interface is used (its state and state event), so no link to the puzzle module.
#include "game/puzzles/common/PuzzleItem.h"

namespace game {

void ItemAudio::RegisterType() {
    engine::meta::Class<ItemAudio>("ItemAudio")
        .Base<engine::Component>()
        .Field("_audioClip", &ItemAudio::_audioClip)
        .Field("_playOnState", &ItemAudio::_playOnState)
        .Field("_vibration", &ItemAudio::_vibration)
        .Field("_disableAudio", &ItemAudio::_disableAudio)
        .Method("DisableAudio", &ItemAudio::DisableAudio);
}

void ItemAudio::Awake() {
    auto* piece = GetComponent<Puzzles::Common::IPuzzleItem>();
    // The interface pointer is cast across to the component side, which is what the reference
    // holds; a null piece stays null.
    _puzzleItem.Reset(dynamic_cast<engine::Component*>(piece));
    if (!piece) return;
    // A null item is reported as state -1.
    _stateChanged = piece->OnChangeState.Subscribe(
        this, [this](Puzzles::Common::IPuzzleItem* item) { OnStateChanged(item ? item->State() : -1); });
}

bool ItemAudio::ShouldPlay(int state) const {
    if (state != _playOnState || _disableAudio || !_audioClip) return false;
    auto* tutorial = TutorialManager::Instance();
    // During a tutorial, a piece the player may not click stays silent; an object without a
    // Clickable is not held back here.
    if (tutorial && tutorial->IsTutorialActive())
        if (auto* clickable = GetComponent<Clickable>(); clickable && !tutorial->CanClick(clickable)) return false;
    return true;
}

void ItemAudio::OnStateChanged(int state) {
    if (!ShouldPlay(state)) return;
    if (auto* sm = SoundManager::Instance()) sm->PlaySound(_audioClip, _vibration, 1.0f);
}

}  // namespace game
