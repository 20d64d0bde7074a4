#include "game/puzzles/plates/Plates9Lesson.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "game/puzzles/plates/Plates9Puzzle.h"
#include "game/tutorial/UITutorialFingers.h"

#include <cmath>
#include <vector>

namespace game {

namespace {
constexpr float kHandSpeedScale = 2.8f;
constexpr float kArcStep = 15.0f;  ///< degrees between the points of the hand's stroke
}  // namespace

void TutorialStepPlates9::StartStep() {
    _plate.Reset();
    TutorialStepPuzzle::StartStep();
}

void TutorialStepPlates9::ShowHint() {
    _plate.Reset();
    Puzzles::Common::PuzzleHint* hint = nullptr;
    Plates9Item* plate = nullptr;
    do {
        hint = TakeNextHint();
        plate = hint ? dynamic_cast<Plates9Item*>(hint->target.Get()) : nullptr;
    } while (hint && (!plate || plate->isOnTarget));
    if (!plate) return;
    _plate.Reset(plate);
    FreezeAllBut(plate);
    _moveDone.Listen(plate, plate->onPlaced, this, [this] { ShowHint(); });
    Point();
}

void TutorialStepPlates9::Point() {
    Plates9Item* plate = _plate.Get();
    auto* fingers = TutorialSteps::Fingers();
    if (!plate || !fingers) return;
    // The stroke runs on a circle round the plate through its mark, in the frame it turns in.
    const engine::Transform* t = plate->transform();
    const engine::Transform* parent = t->Parent();
    const engine::Quaternion frame = parent ? parent->Rotation() : engine::Quaternion(1, 0, 0, 0);
    const engine::Vector3 centre = t->Position();
    float radius = 0.5f;
    if (plate->hintPivot) {
        const engine::Vector3 d = glm::inverse(frame) * (plate->hintPivot->Position() - centre);
        radius = std::max(0.05f, std::sqrt(d.x * d.x + d.z * d.z));
    }
    const float from = plate->currentYRot;
    const float goal = plate->TargetY() + (plate->rightDir ? kPastGoal : -kPastGoal);
    float sweep = Plates9Rules::WrapAngle(goal - from);
    // The way round the plate snaps from, even when the other way is shorter.
    if (plate->rightDir && sweep < 0.0f) sweep += 360.0f;
    if (!plate->rightDir && sweep > 0.0f) sweep -= 360.0f;
    sweep = std::clamp(sweep, -kLongestStroke, kLongestStroke);
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kArcStep)));
    std::vector<engine::Vector3> path;
    path.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        // The finger stands `_directionAngle` behind the way the plate faces.
        const float a = glm::radians(from + sweep * static_cast<float>(i) / static_cast<float>(steps) - plate->_directionAngle);
        const engine::Vector3 world = centre + frame * engine::Vector3(radius * std::sin(a), 0.0f, radius * std::cos(a));
        path.push_back(TutorialSteps::ScreenPositionOf(world));
    }
    _pointedYaw = from;
    fingers->SetArrowStatic(true);
    fingers->AnimatePathWithConstSpeed(std::move(path), _speed * kHandSpeedScale);
}

void TutorialStepPlates9::Update() {
    // Let go short of its goal (or sent back by a bump), the plate is met where it stands.
    Plates9Item* plate = _plate.Get();
    if (!plate || plate->isOnTarget || plate->draggable || plate->Turning()) return;
    if (std::fabs(Plates9Rules::WrapAngle(plate->currentYRot - _pointedYaw)) > 2.0f) Point();
}

void TutorialStepPlates9::OnEndStep() {
    _plate.Reset();
    TutorialStepPuzzle::OnEndStep();
}

void TutorialStepPlates9::RegisterType() {
    engine::meta::Class<TutorialStepPlates9>("TutorialStepPlates9")
        .Base<TutorialStepPuzzle>()
        .Field("_speed", &TutorialStepPlates9::_speed);
}

}  // namespace game
