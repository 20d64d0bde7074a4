#pragma once
// The letterbox bars of cut-scenes. The animation controller on the same object slides them
// in and out on one boolean parameter; it stays switched off until the first cut-scene, so the
// bars never move before one plays. The controls listed in _hideWhileShown (the HUD's buttons)
// fade out and take no taps while the bars are in.
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/core/MonoSingleton.h"

#include "engine/tween/Tween.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}

namespace game {

class CinematicBars : public MonoSingleton<CinematicBars> {
public:
    const char* TypeName() const override { return "CinematicBars"; }
    static void RegisterType();
    ~CinematicBars() override;

    void SetActiveBars(bool value);
    /// The bars' skip button: stops the running cut-scene as the back key does.
    void SkipCutScene();
    /// Whether the bars were last asked to show.
    bool Shown() const { return _shown; }
    /// Called with the new value whenever SetActiveBars runs (the HUD steps its controls aside).
    static engine::Event<bool>& BarsChanged();

    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

protected:
    void Init() override;

private:
    void FadeControls(bool hide);

    std::string _AnimatorParameter = "enable";
    std::vector<engine::Ref<engine::GameObject>> _hideWhileShown;
    float _controlsFade = 0.3f;
    std::vector<engine::Tween> _fades;
    engine::Ref<engine::Animator> _animator;
    bool _shown = false;
    bool _warned = false;
};

}  // namespace game
