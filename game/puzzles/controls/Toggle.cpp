/*
 * Steps the piece to its next state on a click and places the lever at the position listed for the
 * current state. Click does not move the lever itself: the piece's change event leads to
 * UpdateRenderer, so changes made elsewhere show up too.
 */
#include "game/puzzles/controls/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/common/Puzzle.h"

#include <cmath>

namespace Puzzles::Controls {

void Toggle::Awake() {
    FindItem();
    if (auto* item = Item()) _token = item->OnChangeState.Add(this, [this](IPuzzleItem*) { UpdateRenderer(); });
    // Shows the starting state, before any change event.
    UpdateRenderer();
}

void Toggle::OnDestroy() {
    if (auto* item = Item()) item->OnChangeState.Remove(_token);
}

void Toggle::Click(IInteract&) {
    auto* item = Item();
    if (item && !item->Active()) return;
    // No wrap or limit is applied here; the piece receives state + 1 as it is.
    if (item) item->SetState(item->State() + 1);
    // Runs after the state write, and also when there is no piece.
    _onClick.Invoke();
}

void Toggle::UpdateRenderer() {
    auto* item = Item();
    // A state without a listed position leaves the lever where it is, for example state 3 with
    // three entries.
    if (!item || item->State() < 0 || item->State() >= static_cast<int>(_statesPos.size())) return;
    Lever()->SetLocalPosition(_statesPos[static_cast<size_t>(item->State())]);
}

void Toggle::RegisterType() {
    engine::meta::Class<Toggle>("PuzzleToggle")
        .Base<engine::Component>()
        .Field("_lever", &Toggle::_lever)
        .Field("_statesPos", &Toggle::_statesPos)
        .Field("_onClick", &Toggle::_onClick);
}

}  // namespace Puzzles::Controls
