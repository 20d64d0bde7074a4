#pragma once
// A tap steps the piece to its next state; the renderer shows each state in its own colour.
#include "game/puzzles/controls/PuzzleControl.h"
#include "engine/render/Renderer.h"

namespace Puzzles::Controls {

class ColorToggle : public PuzzleControl, public Common::IClickHandler, public Common::IRenderer {
public:
    const char* TypeName() const override { return "ColorToggle"; }
    static void RegisterType();

    InteractType GetInteractType() const override { return InteractType::Click; }
    void Click(IInteract& intrc) override;
    void UpdateRenderer() override;
    const Common::RendererWrap& Wrap() const { return _rendererWrap; }
    /// More symbols than colours: one would never show.
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _setColor = true;
    bool _setEmissionColor = true;
    std::vector<engine::Color> _statesColors;
    /// A shape per state beside its colour (so the states read without telling colours apart):
    /// only the current state's is shown.
    std::vector<engine::Ref<engine::GameObject>> _statesSymbols;
    Common::RendererWrap _rendererWrap;
    engine::Ref<engine::Renderer> _renderer;
    uint64_t _token = 0;
};

}  // namespace Puzzles::Controls
