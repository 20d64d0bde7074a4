#pragma once
// A tap steps the piece to its next state; the lever shows each state at its own position.
#include "game/puzzles/controls/PuzzleControl.h"

namespace Puzzles::Controls {

class Toggle : public PuzzleControl, public Common::IClickHandler, public Common::IRenderer {
public:
    const char* TypeName() const override { return "PuzzleToggle"; }
    static void RegisterType();

    InteractType GetInteractType() const override { return InteractType::Click; }
    void Click(IInteract& intrc) override;
    void UpdateRenderer() override;

    engine::SceneEvent<> _onClick;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<engine::Vector3> _statesPos;
    uint64_t _token = 0;
};

}  // namespace Puzzles::Controls
