#pragma once
// A screen of the main menu (start screen, world map, level screen): its root panel slides up
// into place to show and down out of sight to hide. While a slide runs the interface takes no
// input; a screen taken away mid-slide gives the input back.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/menus/UIElement.h"

namespace game {

class UIMenuScreen : public UIElement {
public:
    /// Where a hidden screen's root rests, below the screen.
    static constexpr float kHiddenY = -1500.0f;

    static void RegisterType();
    const char* TypeName() const override { return "UIMenuScreen"; }

    using UIElement::Hide;
    /// Slides in; false (and nothing) when already shown.
    bool Show() override;
    /// Slides out, then runs the callback (which is expected to hide the screen).
    void Hide(std::function<void()> onComplete) override;

    engine::RectTransform* Root() const;
    bool IsSliding() const;
    float ShowDuration() const { return _showDuration; }
    float HideDuration() const { return _hideDuration; }

protected:
    void OnDisable() override;
    /// The x the root keeps when it slides out (the world map returns to 0).
    virtual float HiddenX(float currentX) const { return currentX; }

    engine::Ref<engine::RectTransform> _root;
    float _showDuration = 0.4f;
    float _hideDuration = 0.4f;
    engine::Tween _tween;

private:
    void StopSlide();
    void SetInput(bool on);
    bool _inputOffBySlide = false;
};

class UIStartScreen : public UIMenuScreen {
public:
    static void RegisterType();
    const char* TypeName() const override { return "UIStartScreen"; }
};

}  // namespace game
