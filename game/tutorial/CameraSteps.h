#pragma once
// The step kinds that teach the camera and levers: zooming to a value, turning the overview
// camera to face a direction, pulling a lever.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/event/SceneEvent.h"
#include "engine/routine/Routine.h"
#include "game/level/TutorialStep.h"
#include "game/tutorial/StepSupport.h"

namespace game {

class Lever;

/// Angles in degrees, normalised into (0, 360].
float NormalizeAngle(float degrees);
/// Whether n lies between a and b, the interval wrapping past 360 when a > b.
bool AngleIsBetweenAngles(float n, float a, float b);
/// The way to turn from c towards t: 0 when equal, else +1 or -1.
int TurnDir(float c, float t);

/// Completes when the zoom lies within Range of ZoomValue; the back button sets it there.
class TutorialStepZoom : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepZoom"; }
    static void RegisterType();
    void StartStep() override;
    void OnBackButtonClick() override;

    float ZoomValue = 0.0f;
    float Range = 0.1f;

protected:
    void Update() override;
    void OnEndStep() override;
};

enum class CameraMoveSide : int32_t { RightAndLeft = 0, Right = 1, Left = 2 };

/// Teaches turning the overview camera until its yaw lies within Range of Angle.
class TutorialStepCameraMovement : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepCameraMovement"; }
    static void RegisterType();
    void StartStep() override;
    bool CanRotateCamera() const override { return !BlockCamera && _delayTimer > CameraLockDelay; }
    bool ShouldLockCameraMovementY() const override { return LockCameraVerticalMovement; }

    engine::Ref<engine::Transform> Camera;
    float Angle = 0.0f;
    float Range = 30.0f;
    bool LockCameraVerticalMovement = false;
    float CameraLockDelay = 0.0f;
    CameraMoveSide cameraMoveSide = CameraMoveSide::RightAndLeft;

protected:
    void Update() override;
    void OnEndStep() override;

    float _delayTimer = 0.0f;
    bool _initialized = false;
};

/// Teaches pulling a lever: the hand shows the swipe a second after the start.
class TutorialStepLever : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepLever"; }
    static void RegisterType();
    void StartStep() override;
    bool CanSwipe(const Swipeable* swipeable) const override;

    engine::Ref<game::Lever> Lever;
    int TargetState = 0;

protected:
    void Update() override;
    void OnEndStep() override;
    engine::Routine ShowSwipeLater();

    bool _started = false;
    TutorialSteps::SceneListener _trigger;
};

}  // namespace game
