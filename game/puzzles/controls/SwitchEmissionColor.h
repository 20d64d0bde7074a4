#pragma once
// A tap steps the piece to its next state; a shared material glows in the colour of each state.
// The material is the asset itself, so every object drawn with it changes together (a row of
// lamps wired to one switch).
#include "engine/render/Material.h"
#include "game/puzzles/controls/PuzzleControl.h"

namespace Puzzles::Controls {

class SwitchEmissionColor : public PuzzleControl, public Common::IClickHandler {
public:
    const char* TypeName() const override { return "SwitchEmissionColor"; }
    static void RegisterType();

    InteractType GetInteractType() const override { return InteractType::Click; }
    void Click(IInteract& intrc) override;

    std::shared_ptr<engine::Material> TargetMaterial;
    std::vector<engine::Color> Colors;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// Puts the piece's state on the material; `pulse` gives the player a vibration with it.
    void ShowState(bool pulse);

    uint64_t _token = 0;
};

}  // namespace Puzzles::Controls
