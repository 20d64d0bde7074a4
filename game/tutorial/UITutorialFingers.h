#pragma once
// The HUD's pointing hand and gesture pictures: pinches, swipes, a self-animating hand placed by
// the code, and a static hand that the code moves along a path, over and over, with a quarter-
// second pause at the start of each pass. Showing a picture and animating it are separate calls.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/menus/UIElement.h"

#include <vector>

namespace game {

class UITutorialFingers : public UIElement {
public:
    static void RegisterType();
    const char* TypeName() const override { return "UITutorialFingers"; }

    void SetPinchOut(bool state) { SetShown(_pinchOut, state); }
    void SetPinchIn(bool state) { SetShown(_pinchIn, state); }
    void SetSwipeRight(bool state) { SetShown(_swipeRight, state); }
    void SetSwipeLeft(bool state) { SetShown(_swipeLeft, state); }
    void SetArrowStatic(bool state) { SetShown(_arrowStatic, state); }
    void SetArrowAnimated(bool state) { SetShown(_arrowAnimated, state); }
    /// Every picture off.
    void HideAll();

    /// The animated hand at world (pos.x, pos.y, 0), turned z degrees.
    void SetArrowAnimatedPosition(engine::Vector2 pos, float z);
    void SetArrowStaticAnimateFromTo(engine::Vector3 from, engine::Vector3 to, float time);
    /// Moves both ends of a running two-point path (targets that move); nothing otherwise.
    void UpdateArrowStaticAnimateFromTo(engine::Vector3 from, engine::Vector3 to);
    void SetArrowStaticAnimatePath(std::vector<engine::Vector3> path, float time);
    void AnimateFromToWithConstSpeed(engine::Vector3 from, engine::Vector3 to, float speed);
    void AnimatePathWithConstSpeed(std::vector<engine::Vector3> path, float speed);
    /// Loops along an arc of 32 points from angleoffset over rotAngle degrees.
    void SetArrowStaticAnimateArc(engine::Vector3 position, float radius, float time, float angleoffset,
                                  float rotAngle, bool clockwise);
    /// Sweeps the shorter way round a circle in one-degree steps, stopping within two degrees.
    void AnimateArc(engine::Vector3 position, float radius, float speed, float startAngle, float endAngle);
    static float PathLength(const std::vector<engine::Vector3>& path);

    engine::GameObject* ArrowStatic() const { return _arrowStatic.Get(); }
    engine::GameObject* ArrowAnimated() const { return _arrowAnimated.Get(); }
    engine::GameObject* PinchIn() const { return _pinchIn.Get(); }
    engine::GameObject* PinchOut() const { return _pinchOut.Get(); }
    engine::GameObject* SwipeLeft() const { return _swipeLeft.Get(); }
    engine::GameObject* SwipeRight() const { return _swipeRight.Get(); }
    const std::vector<engine::Vector3>& Path() const { return _path; }
    float Speed() const { return _speed; }

    /// One frame of the static hand's path (the frame update calls it).
    void StepPath(float dt);

protected:
    void Update() override;

private:
    static void SetShown(const engine::Ref<engine::GameObject>& go, bool state) {
        if (auto* g = go.Get()) g->SetActive(state);
    }
    void StartPath(float speed);

    engine::Ref<engine::GameObject> _pinchOut, _pinchIn, _swipeLeft, _swipeRight, _arrowStatic, _arrowAnimated;
    std::vector<engine::Vector3> _path;
    int _pathIndex = 0;
    float _speed = 0.0f;
    float _pathDelay = 0.0f;
};

}  // namespace game
