/*
 * Three tutorial steps share one life cycle: StartStep resets the state and prepares the hint, a
 * check in Update or a lever event calls CompleteStep, and OnEndStep takes back the hints and
 * locks. The camera step compares its yaw through the angle helpers, which fold angles into one
 * turn so that a target near 0 works from both sides. The hints are optional, as the code tests
 * for the fingers object before using it.
 */
#include "game/tutorial/CameraSteps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/meta/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/routine/WaitInstruction.h"
#include "game/level/InputManager.h"
#include "game/level/LevelCamera.h"
#include "game/level/Lever.h"
#include "game/tutorial/UITutorialFingers.h"

#include <cmath>

namespace game {

using namespace TutorialSteps;

float NormalizeAngle(float x) {
    // The fraction is set aside so the whole degrees can be folded on their own: 370.5 gives 0.5 +
    // 10 = 10.5, and -30 gives 330. Zero is moved up to 360, so 0 and 360 compare as equal.
    const float i = std::trunc(x);
    float n = (x - i) + std::fmod(i, 360.0f);
    if (n <= 0.0f) n += 360.0f;
    return n;
}

bool AngleIsBetweenAngles(float n, float a, float b) {
    n = NormalizeAngle(n);
    a = NormalizeAngle(a);
    b = NormalizeAngle(b);
    // For the ends -15 and 15 the folded values are 345 and 15, so a > b and the second test
    // applies: 350 passes, 100 does not. When both ends fold to the same angle, as -180 and 180
    // do, every n passes.
    if (a < b) return a <= n && n <= b;
    return n <= b || n >= a;
}

int TurnDir(float c, float t) {
    c = NormalizeAngle(c);
    t = NormalizeAngle(t);
    if (c == t) return 0;
    int dir = 1;
    if (c > t) dir = -dir;
    // The difference in degrees is compared with the number pi, as the lesson has always done.
    if (std::abs(c - t) > 3.1415927f) dir = -dir;
    return dir;
}

// ---- zoom ----

void TutorialStepZoom::StartStep() {
    TutorialStep::StartStep();
    auto* input = InputManager::Instance();
    const float zoom = input ? input->ZoomValue() : 0.0f;
    // A target of 0.8 with the zoom at 0.3 shows the pinch-in hint. A target at or below the
    // current zoom shows pinch-out.
    if (auto* f = Fingers()) ZoomValue > zoom ? f->SetPinchIn(true) : f->SetPinchOut(true);
}

void TutorialStepZoom::Update() {
    auto* input = InputManager::Instance();
    if (!input) return;
    const float z = input->ZoomValue();
    // Range is the full width, not the distance to each side: a target of 0.5 with Range 0.1
    // accepts about 0.45 to 0.55.
    if (ZoomValue - Range / 2.0f <= z && z <= ZoomValue + Range / 2.0f) CompleteStep();
}

void TutorialStepZoom::OnBackButtonClick() {
    // The zoom is set to the target before the step completes, so a player who skips goes on with
    // the same view as one who did the gesture.
    if (auto* input = InputManager::Instance()) input->SetZoomValue(ZoomValue);
    CompleteStep();
}

void TutorialStepZoom::OnEndStep() {
    if (auto* f = Fingers()) {
        // Both hints are hidden, since the step does not remember which one it showed.
        f->SetPinchIn(false);
        f->SetPinchOut(false);
    }
}

// ---- camera movement ----

void TutorialStepCameraMovement::StartStep() {
    TutorialStep::StartStep();
    // Reset here so that a step started again waits out its delay and sets up its hint afresh.
    _initialized = false;
    _delayTimer = 0.0f;
}

void TutorialStepCameraMovement::Update() {
    _delayTimer += engine::Time::deltaTime();
    if (_delayTimer < CameraLockDelay) return;
    auto* camera = Camera.Get();
    const float yaw = camera ? camera->EulerAngles().y : 0.0f;
    // The first frame after the delay only sets up the hint and the lock. The yaw is tested from
    // the next frame on, even if the camera already faces the target.
    if (!_initialized) {
        auto* f = Fingers();
        auto* levelCamera = LevelCamera::Instance();
        switch (cameraMoveSide) {
            case CameraMoveSide::Left:
                if (f) f->SetSwipeLeft(true);
                // The side opposite to the lesson is blocked, so the player can only turn the way
                // the finger shows. RightAndLeft blocks neither side.
                if (levelCamera) levelCamera->BlockRightRotation = true;
                break;
            case CameraMoveSide::Right:
                if (f) f->SetSwipeRight(true);
                if (levelCamera) levelCamera->BlockLeftRotation = true;
                break;
            case CameraMoveSide::RightAndLeft:
                if (f) TurnDir(yaw, Angle) == 1 ? f->SetSwipeLeft(true) : f->SetSwipeRight(true);
                break;
        }
        _initialized = true;
        return;
    }
    // Half of Range lies on each side: Angle 0 with Range 30 gives -15 to 15, which wraps through
    // 360.
    if (AngleIsBetweenAngles(yaw, Angle - Range / 2.0f, Angle + Range / 2.0f)) CompleteStep();
}

void TutorialStepCameraMovement::OnEndStep() {
    if (auto* f = Fingers()) {
        f->SetSwipeLeft(false);
        f->SetSwipeRight(false);
    }
    // The orbit rig keeps its own state where the player left it, so it takes over from there.
    if (auto* levelCamera = LevelCamera::Instance()) {
        // Both blocks are lifted whichever one was set, or the camera would stay locked to one
        // side after the lesson.
        levelCamera->BlockLeftRotation = false;
        levelCamera->BlockRightRotation = false;
    }
}

// ---- lever ----

void TutorialStepLever::StartStep() {
    TutorialStep::StartStep();
    _started = false;
    auto* lever = Lever.Get();
    if (!lever) {
        engine::Log::Warning("Tutorial step {}: no lever, skipped", gameObject()->Name());
        // Completing at once keeps a missing lever from stopping the tutorial at a step that
        // nothing could finish.
        CompleteStep();
        return;
    }
    // The listener is in place before the hint appears. A TargetState of 0 waits for Trigger, any
    // other value for EndTrigger.
    _trigger.Listen(lever, TargetState != 0 ? lever->EndTrigger : lever->Trigger, this, [this] { CompleteStep(); });
    engine::StartRoutine(this, ShowSwipeLater());
}

engine::Routine TutorialStepLever::ShowSwipeLater() {
    co_await engine::WaitForSeconds(1.0f);
    // This also opens CanSwipe, so the lever cannot be pulled as part of the lesson until the
    // one-second wait is over.
    _started = true;
    // Fetched again after the wait, because the lever may have been destroyed in that second.
    if (auto* lever = Lever.Get())
        SweepHand(ScreenPositionOf(lever->HintSwipeFrom.Get()), ScreenPositionOf(lever->HintSwipeTo.Get()));
}

void TutorialStepLever::Update() {
    auto* lever = Lever.Get();
    if (!_started || !lever) return;
    // The end points are projected anew each frame, so the hand stays on the lever while the
    // camera moves.
    if (auto* f = Fingers())
        f->UpdateArrowStaticAnimateFromTo(ScreenPositionOf(lever->HintSwipeFrom.Get()),
                                          ScreenPositionOf(lever->HintSwipeTo.Get()));
}

bool TutorialStepLever::CanSwipe(const Swipeable* swipeable) const {
    // Only this step's own lever may be swiped. The null test keeps a missing swipeable from
    // matching a missing lever.
    return _started && swipeable && swipeable == Lever.Get();
}

void TutorialStepLever::OnEndStep() {
    HideHands();
    _trigger.Reset();
    _started = false;
}

// ---- registration ----

void TutorialStepZoom::RegisterType() {
    engine::meta::Class<TutorialStepZoom>("TutorialStepZoom")
        .Base<TutorialStep>()
        .Field("ZoomValue", &TutorialStepZoom::ZoomValue)
        .Field("Range", &TutorialStepZoom::Range);
}

void TutorialStepCameraMovement::RegisterType() {
    engine::meta::Enum<CameraMoveSide>("CameraMoveSide")
        .Value("RightAndLeft", CameraMoveSide::RightAndLeft)
        .Value("Right", CameraMoveSide::Right)
        .Value("Left", CameraMoveSide::Left);
    engine::meta::Class<TutorialStepCameraMovement>("TutorialStepCameraMovement")
        .Base<TutorialStep>()
        .Field("Camera", &TutorialStepCameraMovement::Camera)
        .Field("Angle", &TutorialStepCameraMovement::Angle)
        .Field("Range", &TutorialStepCameraMovement::Range)
        .Field("LockCameraVerticalMovement", &TutorialStepCameraMovement::LockCameraVerticalMovement)
        .Field("CameraLockDelay", &TutorialStepCameraMovement::CameraLockDelay)
        .Field("cameraMoveSide", &TutorialStepCameraMovement::cameraMoveSide);
}

void TutorialStepLever::RegisterType() {
    engine::meta::Class<TutorialStepLever>("TutorialStepLever")
        .Base<TutorialStep>()
        .Field("Lever", &TutorialStepLever::Lever)
        .Field("TargetState", &TutorialStepLever::TargetState);
}

}  // namespace game
