#pragma once
// The hexagonal connection tiles: each tile's picture (a bend of channel) turns 60 degrees
// clockwise per tap, and the board is won when every tile shows its target angle, so the
// channel runs unbroken from end to end. The board stands in the level.
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/tween/Tween.h"
#include "game/level/Interact.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/SolutionCheck.h"

#include <memory>
#include <vector>

namespace game {

class ConnectionsPuzzle;

/// A tile: a tap turns `_imageTrans` (the tile itself when unset) from its angle, read and
/// rounded, to that reading minus 60 over `_rotDur`; placed when the turned angle is `_targetRot`.
class ConnectionsItem : public Puzzles::Common::PuzzleItem, public Puzzles::Common::IClickHandler {
public:
    const char* TypeName() const override { return "ConnectionsItem"; }
    Puzzles::Common::InteractType GetInteractType() const override { return Puzzles::Common::InteractType::Click; }
    void Click(Puzzles::Common::IInteract&) override { PointerDown(); }
    void Click() override { PointerDown(); }
    /// The tap: one turn, unless the tile is turning, frozen or a lesson points elsewhere.
    void PointerDown();
    /// Back to the angle the file gives, at once.
    void SetStartValues() override;
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

    engine::Transform* Image() const;
    /// The picture's local z angle as the transform reports it (0 up to 360).
    float Angle() const;
    float TargetRot() const { return _targetRot; }

    engine::Ref<engine::Transform> _imageTrans;
    float _targetRot = 0.0f;
    float _rotDur = 0.2f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Quaternion _startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Tween _turn;
};

/// The tiles as the file lays them out, read alike at creation and by the layout check.
struct ConnectionsStart {
    std::vector<ConnectionsItem*> tiles;
    bool broken = false;
};

class ConnectionsPuzzle : public Puzzles::Common::ScenePuzzle {
public:
    const char* TypeName() const override { return "ConnectionsPuzzle"; }
    /// After a tile's turn has started and been judged: the sound, the pulse, the win test.
    void Turned(ConnectionsItem* tile);
    bool Broken() const { return _start.broken; }
    /// The base restart, then `_onRestart`, so what the win showed goes away with it (a restart
    /// during the completion delay undoes a win the level has not heard yet).
    void Restart() override;

    ConnectionsStart ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

    std::shared_ptr<engine::AudioClip> _rotSound;
    std::shared_ptr<engine::AudioClip> _completeSound;
    /// Raised at once when the last tile turns onto its target (let the water in); the
    /// activator hears the win `completePuzzleDelay` later.
    engine::SceneEvent<> _onComplete;
    engine::SceneEvent<> _onRestart;

protected:
    void Awake() override;

private:
    ConnectionsStart _start;
};

/// The types and the layout check, for app/RegisterTypes.cpp.
void RegisterConnectionsTypes();

}  // namespace game
