/*
 * Keeps the running angle, the reference values of the current drag and the settle tween. The
 * angle is free during a drag and a whole multiple of _rotationAngle once Settle has run.
 */
#pragma once
// A roller turned by sliding the finger; one state per rotation angle, settling after release.
#include "game/puzzles/controls/PuzzleControl.h"

namespace Puzzles::Controls {

class Roller : public PuzzleControl, public Common::IDraggHandler {
public:
    const char* TypeName() const override { return "Roller"; }
    static void RegisterType();

    InteractType GetInteractType() const override { return InteractType::Drag; }
    void DragStart(IInteract& intrc) override;
    void DragMove(IInteract& intrc) override;
    void DragEnd(IInteract& intrc) override;
    float Angle() const { return _angle; }
    int ClickSounds() const { return _clickSounds; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool Allowed() const;
    void Settle();

    // Degrees between neighbouring states; state 2 stands at 72 by default.
    int _rotationAngle = 36;
    engine::Vector3 _rotationAxis{0.0f, 1.0f, 0.0f};
    // Degrees turned per unit of pointer travel.
    float _angleDragRatio = 1.0f;
    bool _horizontalScroll = false;
    int _clickAngle = 2;
    float _clickTimeLimit = 0.1f;
    float _rotationUpdateSmoothness = 0.2f;
    std::shared_ptr<engine::AudioClip> _clickSound;
    bool _clickVibration = false;
    float _angle = 0.0f, _startAngle = 0.0f, _startPos = 0.0f, _lastClickTime = -1e9f;
    // Angle at the last click step, not at the last move.
    float _prevMoveAngle = 0.0f;
    int _clickSounds = 0;
    engine::Tween _settle;
    // Identifies the state listener, so that OnDestroy can remove it.
    uint64_t _token = 0;
};

}  // namespace Puzzles::Controls
