/*
 * Carries a tap on a tile through to the board's win. PointerDown passes its gates, starts the
 * tween, judges the tile at once by the angle it is heading for, then calls Turned, where the
 * board runs its state check and announces a completion. The tween's end only releases the tile,
 * so a win never waits for the picture to arrive. ReadStart serves both Awake and the layout
 * check; Awake keeps its result, and a start marked broken makes PointerDown ignore taps.
 */
#include "game/puzzles/connections/ConnectionsPuzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/tween/Tweens.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/common/PuzzlesController.h"
#include "game/puzzles/connections/ConnectionsRules.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

using Puzzles::Common::ProblemSink;
using Puzzles::Common::PuzzleState;

// ---- tiles ----

engine::Transform* ConnectionsItem::Image() const {
    auto* image = _imageTrans.Get();
    return image ? image : transform();
}

float ConnectionsItem::Angle() const { return Image()->LocalEulerAngles().z; }

void ConnectionsItem::Awake() {
    PuzzleItem::Awake();
    // Kept before any tap can turn the picture, since SetStartValues restores exactly this
    // rotation.
    _startRotation = Image()->LocalRotation();
    // A tile may start on its target: only the angle as it stands is compared, no turn.
    isPlaced = ConnectionsRules::Shows(ConnectionsRules::Reading(Angle()), _targetRot);
}

// The completion callback holds a bare `this`, so the turn must not outlive the tile.
void ConnectionsItem::OnDestroy() { _turn.Kill(); }

void ConnectionsItem::PointerDown() {
    if (!Active()) return;
    if (Puzzles::Common::IsTutorialActive())
        if (auto* tm = TutorialManager::Instance(); tm && !tm->CanClickPuzzleItem(this)) return;
    if (!InputAllowed()) return;  // a tap during the tile's own turn is dropped
    auto* puzzle = dynamic_cast<ConnectionsPuzzle*>(OwnerPuzzle());
    if (!puzzle || puzzle->Broken() || puzzle->State() == PuzzleState::Completed) return;
    // The board stands in the level but answers only while open: a win made before the player
    // opened it would never reach the level.
    auto* controller = Puzzles::Common::PuzzlesController::Instance();
    // With no controller in the scene this gate is open. Every refusal stands above the first
    // change of state, so a refused tap leaves the tile as it was.
    if (controller && controller->ActivePuzzle() != puzzle) return;

    engine::Transform* image = Image();
    const engine::Vector3 euler = image->LocalEulerAngles();
    // Starting from the rounded reading keeps small errors from adding up: a picture at 59.98
    // reads 60 and turns to exactly 0. From 0 the goal is -60, which the next tap reads as 300 and
    // turns to 240.
    const int turned = ConnectionsRules::TurnedFrom(ConnectionsRules::Reading(euler.z));
    inputBlock = true;
    SetIsAnimating(true);
    _turn.Kill();
    _turn = engine::Tweens::LocalRotate(image, {euler.x, euler.y, static_cast<float>(turned)}, _rotDur,
                                        engine::RotateMode::FastBeyond360)
                .OnComplete([this] {
                    SetIsAnimating(false);
                    auto* owner = OwnerPuzzle();
                    // After a win the tiles stay blocked; a tile without an owner is released.
                    if (!owner || owner->State() != PuzzleState::Completed) inputBlock = false;
                });
    // Judged as the turn starts, on the turned angle as a signed number.
    isPlaced = ConnectionsRules::Shows(turned, _targetRot);
    // Listeners hear this before the board does, and again each time a later turn lands on the
    // target.
    if (isPlaced) onPlaced.Invoke();
    puzzle->Turned(this);
}

void ConnectionsItem::SetStartValues() {
    // A turn still running would go on writing its own angles over the restored rotation, so it
    // ends first.
    _turn.Kill();
    SetIsAnimating(false);
    Image()->SetLocalRotation(_startRotation);
    isPlaced = ConnectionsRules::Shows(ConnectionsRules::Reading(Angle()), _targetRot);
}

void ConnectionsItem::CheckFields(std::vector<engine::FieldProblem>& out) const {
    const int target = ConnectionsRules::RoundDegrees(_targetRot);
    // Readings run from 0 to 359, so turned angles run from -60 to 299. The rounded target is
    // tested: 299.6 counts as 300 and is reported, while -60.4 counts as -60 and passes.
    if (target < -ConnectionsRules::kTurn || target >= 360 - ConnectionsRules::kTurn)
        out.push_back({gameObject(), "ConnectionsItem._targetRot",
                       fmt::format("{} is never met by a turn: a tap turns a tile to -60 up to 299 degrees", target)});
    // Written as a negation so that NaN, which fails every comparison, is caught too; zero is
    // accepted.
    if (!(_rotDur >= 0.0f) || !std::isfinite(_rotDur))
        out.push_back({gameObject(), "ConnectionsItem._rotDur", fmt::format("{} is not a length of time", _rotDur)});
}

// ---- the board ----

ConnectionsStart ConnectionsPuzzle::ReadStart(const ProblemSink& problem) const {
    ConnectionsStart start;
    for (auto* tile : gameObject()->GetComponentsInChildren<ConnectionsItem>(true)) start.tiles.push_back(tile);
    if (start.tiles.empty()) {
        problem(this, "children", "the board has no connection tiles");
        start.broken = true;
        return start;
    }
    bool allShown = true;
    for (ConnectionsItem* tile : start.tiles) {
        // Read from the file's angle: the check runs on boards that never woke.
        const float angle = tile->Angle();
        allShown = allShown && ConnectionsRules::Shows(ConnectionsRules::Reading(angle), tile->TargetRot());
        // Each tap moves by 60, so the start angle fixes which targets can be met: from 10 the
        // turns give -50, 250, 190, 130, 70 and 10, never 0. The loop goes on after a fault so
        // that each bad tile is named.
        if (ConnectionsRules::TapsToTarget(angle, tile->TargetRot()) < 0) {
            problem(tile, "_targetRot",
                    fmt::format("{} is never met turning from {} degrees (each tap turns to its reading minus 60, "
                                "compared as a signed angle)",
                                ConnectionsRules::RoundDegrees(tile->TargetRot()), ConnectionsRules::Reading(angle)));
            start.broken = true;
        }
    }
    // Reported without setting `broken`, so such a board still takes taps.
    if (allShown) problem(this, "children", "every tile shows its target at the start: the board could only be won by a full turn");
    return start;
}

void ConnectionsPuzzle::Awake() {
    _start = ReadStart(Puzzles::Common::LogLayoutProblem);
}

void ConnectionsPuzzle::Turned(ConnectionsItem* tile) {
    Vibration::TriggerSoft();
    SoundManager::PlayIfAny(_rotSound);
    RecordHintStep(tile, nullptr);  // authors' --record-hints only
    // May move `_state` to Completed. PointerDown turns taps away from a completed board, so the
    // sound and event below come once per win.
    StateCheck();
    if (_state != PuzzleState::Completed) return;
    SoundManager::PlayIfAny(_completeSound);
    _onComplete.Invoke();
}

void ConnectionsPuzzle::Restart() {
    Puzzle::Restart();
    _onRestart.Invoke();
}

void RegisterConnectionsTypes() {
    engine::meta::Class<ConnectionsItem>("ConnectionsItem")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_imageTrans", &ConnectionsItem::_imageTrans)
        .Field("_targetRot", &ConnectionsItem::_targetRot)
        .Field("_rotDur", &ConnectionsItem::_rotDur)
        .Method("PointerDown", &ConnectionsItem::PointerDown);
    engine::meta::Class<ConnectionsPuzzle>("ConnectionsPuzzle")
        .Base<Puzzles::Common::ScenePuzzle>()
        .Field("_rotSound", &ConnectionsPuzzle::_rotSound)
        .Field("_completeSound", &ConnectionsPuzzle::_completeSound)
        .Field("_onComplete", &ConnectionsPuzzle::_onComplete)
        .Field("_onRestart", &ConnectionsPuzzle::_onRestart);
    // The string must match the puzzle's type name, which is the key the check is looked up by.
    Puzzles::Common::SolutionChecks::Register("ConnectionsPuzzle", &ConnectionsPuzzle::CheckLayout);
}

}  // namespace game
