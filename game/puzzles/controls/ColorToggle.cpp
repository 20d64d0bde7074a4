/*
 * Steps a piece's state on a tap and shows that state as a symbol and a colour. Click only writes
 * the state; the repaint follows when the piece raises OnChangeState, so a change made elsewhere
 * shows as well.
 */
#include "game/puzzles/controls/ColorToggle.h"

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

#include <fmt/format.h>

#include <cmath>

namespace Puzzles::Controls {

void ColorToggle::Awake() {
    FindItem();
    if (!_renderer) _renderer.Reset(gameObject()->GetComponentInParent<engine::Renderer>());
    _rendererWrap = Common::RendererWrap(_renderer.Get());
    // The callback holds a bare `this`; the token lets OnDestroy take it off the piece again.
    if (auto* item = Item()) _token = item->OnChangeState.Add(this, [this](IPuzzleItem*) { UpdateRenderer(); });
    // Paints the starting state, which no change event has announced yet.
    UpdateRenderer();
}

void ColorToggle::OnDestroy() {
    if (auto* item = Item()) item->OnChangeState.Remove(_token);
}

void ColorToggle::Click(IInteract&) {
    auto* item = Item();
    // No wrap is made here: UpdateRenderer shows whatever state the piece reports afterwards.
    if (item && item->Active()) item->SetState(item->State() + 1);
}

void ColorToggle::UpdateRenderer() {
    auto* item = Item();
    if (!item) return;
    for (size_t i = 0; i < _statesSymbols.size(); ++i)
        if (auto* symbol = _statesSymbols[i].Get()) symbol->SetActive(static_cast<int>(i) == item->State());
    // Symbols are already switched by now. With three colours and three symbols, state 3 hides
    // every symbol and leaves the last colour standing.
    if (item->State() < 0 || item->State() >= static_cast<int>(_statesColors.size())) return;
    const engine::Color c = _statesColors[static_cast<size_t>(item->State())];
    if (_setColor) _rendererWrap.SetColor(Common::Constants::kMaterialColorPropName, c);
    if (_setEmissionColor) _rendererWrap.SetColor(Common::Constants::kMaterialEmissionColorPropName, c);
}

void ColorToggle::CheckFields(std::vector<engine::FieldProblem>& out) const {
    // Fewer symbols than colours pass: those states show by colour alone.
    if (_statesSymbols.size() > _statesColors.size())
        out.push_back({gameObject(), "ColorToggle._statesSymbols",
                       fmt::format("{} symbols for {} colours: one symbol per colour", _statesSymbols.size(),
                                   _statesColors.size())});
}

void ColorToggle::RegisterType() {
    engine::meta::Class<ColorToggle>("ColorToggle")
        .Base<engine::Component>()
        .Field("_setColor", &ColorToggle::_setColor)
        .Field("_setEmissionColor", &ColorToggle::_setEmissionColor)
        .Field("_statesColors", &ColorToggle::_statesColors)
        .Field("_statesSymbols", &ColorToggle::_statesSymbols)
        .Field("_renderer", &ColorToggle::_renderer);
}

}  // namespace Puzzles::Controls
