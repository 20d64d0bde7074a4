#pragma once
// Switches that change what the level looks like from designer events: material presets, text
// variants, fading objects out, and two event relays.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game {

/// Sets one of its presets of material properties on its renderer.
class MaterialChanger : public engine::Component {
public:
    struct ColorParameter {
        std::string Name;
        engine::Color Value{1.0f};
    };
    struct FloatParameter {
        std::string Name;
        float Value = 0.0f;
    };
    struct Preset {
        std::vector<ColorParameter> Colors;
        std::vector<FloatParameter> Floats;
    };

    const char* TypeName() const override { return "MaterialChanger"; }
    static void RegisterType();

    /// Replaces the renderer's overrides with preset i (out of range: nothing).
    void Change(int presetIndex);

    std::vector<Preset> _presets;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Renderer> _renderer;
};

/// Shows one of its texts, as written.
class TextChanger : public engine::Component {
public:
    const char* TypeName() const override { return "TextChanger"; }
    static void RegisterType();

    void Change(int index);

    std::vector<std::string> TextArray;

protected:
    void Awake() override;

private:
    engine::Ref<engine::ui::Text> _text;
};

/// Fades its renderers out through a float material property, then maybe deactivates them.
class HideLevelObjects : public engine::Component {
public:
    const char* TypeName() const override { return "HideLevelObjects"; }
    static void RegisterType();

    void HideObjects(float delay);

protected:
    void Start() override;

private:
    engine::Routine HideAfter(float delay);
    void SetProgress(float x);

    std::string _hideMatPropName = "_Dither";
    std::vector<engine::Ref<engine::Renderer>> _renderers;
    engine::AnimationCurve _hideCurve;
    float _hideDuration = 1.0f;
    bool _deactivateWhenHidded = false;
    std::vector<engine::Ref<engine::Renderer>> _rendererWraps;
    engine::Tween _tween;
    float _progress = 0.0f;
};

/// Raises designer events when it starts, and each time its object turns on or off.
class EventGameObject : public engine::Component {
public:
    const char* TypeName() const override { return "EventGameObject"; }
    static void RegisterType();

    engine::SceneEvent<> OnStartEvent;
    engine::SceneEvent<> OnEnableEvent;
    engine::SceneEvent<> OnDisableEvent;

protected:
    void Start() override { OnStartEvent.Invoke(); }
    void OnEnable() override { OnEnableEvent.Invoke(); }
    void OnDisable() override { OnDisableEvent.Invoke(); }
};

/// DisableEvent() deactivates its own object.
class DisableEventHandler : public engine::Component {
public:
    const char* TypeName() const override { return "DisableEventHandler"; }
    static void RegisterType();

    void DisableEvent();
};

}  // namespace game
