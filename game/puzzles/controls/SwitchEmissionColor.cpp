/*
 * Shows the state of a piece as the emission colour of a material and advances that state on a
 * click. Awake subscribes to the piece, so a state change from any source reaches ShowState and
 * recolours the material, not just a click on this object.
 */
#include "game/puzzles/controls/SwitchEmissionColor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "game/audio/Vibration.h"

namespace Puzzles::Controls {

void SwitchEmissionColor::Awake() {
    FindItem();
    if (auto* item = Item()) _token = item->OnChangeState.Add(this, [this](IPuzzleItem*) { ShowState(true); });
    ShowState(false);  // the start colour, without a buzz as the level loads
}

void SwitchEmissionColor::OnDestroy() {
    if (auto* item = Item()) item->OnChangeState.Remove(_token);
}

void SwitchEmissionColor::Click(IInteract&) {
    auto* item = Item();
    if (!item || !item->Active()) return;
    ShowState(true);
    // The next number is passed on without wrapping at the end of Colors; this class leaves the
    // range of states to the piece.
    item->SetState(item->State() + 1);
}

void SwitchEmissionColor::ShowState(bool pulse) {
    auto* item = Item();
    if (!item) return;
    const int state = item->State();
    // Checked before the vibration and the colour, so a state without a colour is logged and
    // changes nothing: with three colours, states 0 to 2 pass.
    if (state < 0 || state >= static_cast<int>(Colors.size())) {
        engine::Log::Error("Item state > colors array... ({}: state {}, {} colours)", gameObject()->Path(), state,
                           Colors.size());
        return;
    }
    if (pulse) game::Vibration::Trigger();
    if (TargetMaterial)
        TargetMaterial->SetColor(Common::Constants::kMaterialEmissionColorPropName, Colors[static_cast<size_t>(state)]);
}

void SwitchEmissionColor::RegisterType() {
    engine::meta::Class<SwitchEmissionColor>("SwitchEmissionColor")
        .Base<engine::Component>()
        .Field("TargetMaterial", &SwitchEmissionColor::TargetMaterial)
        .Field("Colors", &SwitchEmissionColor::Colors);
}

}  // namespace Puzzles::Controls
