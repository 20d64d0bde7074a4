#pragma once
// Turns touches into taps, swipes and pinch zoom, supplies the two axes the level's orbit rigs
// read, and drives the interaction manager. One per level, made by LevelCamera.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/core/MonoSingleton.h"
#include "game/level/InteractManager.h"

#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class InputManager : public MonoSingleton<InputManager> {
public:
    const char* TypeName() const override { return "InputManager"; }
    static void RegisterType();
    ~InputManager() override;

    engine::Event<engine::Vector2> OnClick;
    engine::Event<engine::Vector2> OnSwipeStart;
    engine::Event<engine::Vector2> OnSwipe;
    engine::Event<engine::Vector2> OnSwipeEnd;
    engine::Event<float> OnZoom;

    void AddInputBlocker(const engine::Object* blocker);
    void RemoveInputBlocker(const engine::Object* blocker);
    /// While any live blocker is registered, camera movement is locked.
    bool IsInputLocked() const;

    engine::GameObject* OverUIElement() const { return _overUIElement.Get(); }
    Puzzles::Common::InteractManager& InteractManager() { return _interactManager; }

    float ZoomValue() const { return _zoomValue; }
    /// Sets the value without raising OnZoom (tutorial zoom steps).
    void SetZoomValue(float value) { _zoomValue = value; }
    /// Ignored while the level is focused unless forced; clamps to [0, 1] and raises OnZoom.
    void Zoom(float zoom, bool force);
    void ResetZoom() { Zoom(0.0f, false); }

    /// The orbit rigs' axis provider ("X" and "Y").
    float GetInputAxis(std::string_view axisName) const;

    /// The current gesture is over the user interface: scene input ignores it.
    static bool UIHovered() { return _uiHovered; }
    static void SetUIHovered(bool value) { _uiHovered = value; }

    int maxDinstanceForClick = 20;

protected:
    void Init() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ProcessTouches();
    void EndGesture(engine::Vector2 position);

    static inline bool _uiHovered = false;

    std::vector<engine::ObjectId> _inputBlockers;
    engine::Ref<engine::GameObject> _overUIElement;
    Puzzles::Common::InteractManager _interactManager;
    float _zoomValue = 0.0f;
    engine::Vector2 _clickStartMousePos{0.0f};
    float _dpi = 100.0f;
    bool _gestureActive = false;
};

}  // namespace game
