#pragma once
// The foundry moulds: three stone moulds stacked on the casting table, each with a channel cut
// across it. A tap turns a mould, and the moulds resting on it when it carries them, by a step
// about the table's up axis. Two pours in turn: first mould 2 must stand square with mould 3
// (OnPlate3Check), then square with mould 4 while mould 3 lies across it (OnPlate4Check), and
// the casting completes the puzzle. The turn of one mould against another is measured as the
// level sees it, from the moulds' own transforms.
#include "engine/audio/AudioClip.h"
#include "engine/event/SceneEvent.h"
#include "engine/tween/Tween.h"
#include "game/level/Interact.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/SolutionCheck.h"
#include "game/puzzles/foundry/Foundry9Rules.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class Foundry9Puzzle;

/// A mould: a tap on its collider turns it and `_carries` by `_turnAngle` degrees about its
/// own up axis over `_turnDuration`; taps while any mould turns are dropped.
class Foundry9Mold : public Puzzles::Common::PuzzleItem, public Puzzles::Common::IClickHandler {
public:
    const char* TypeName() const override { return "Foundry9Mold"; }
    Puzzles::Common::InteractType GetInteractType() const override { return Puzzles::Common::InteractType::Click; }
    void Click(Puzzles::Common::IInteract&) override { Click(); }
    void Click() override;
    /// Back to the turn the file gives it, at once.
    void SetStartValues() override;
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

    engine::Ref<Foundry9Puzzle> _foundry9Puzzle;
    std::vector<engine::Ref<Foundry9Mold>> _carries;  ///< moulds resting on this one, turned with it
    int32_t _turnAngle = 90;
    float _turnDuration = 0.4f;

protected:
    void Awake() override;

private:
    friend class Foundry9Puzzle;
    engine::Vector3 _startEuler{};
    engine::Tween _turn;
};

/// The table as the file lays it out, read alike at creation and by the layout check.
struct Foundry9Start {
    std::array<Foundry9Mold*, Foundry9Rules::kMolds> molds{};  ///< mould 2, 3 and 4
    std::vector<Foundry9Mold*> pieces;                         ///< every mould below the puzzle
    std::vector<Foundry9Rules::Tap> taps;                      ///< one per piece, in that order
    Foundry9Rules::Turns turns{};                              ///< the start, as the transforms stand
    bool broken = false;
};

class Foundry9Puzzle : public Puzzles::Common::ScenePuzzle {
public:
    const char* TypeName() const override { return "Foundry9Puzzle"; }

    /// The turn of `mold` seen from `other`: its local y angle were it a child of `other`,
    /// rounded to a whole degree and brought into 0..359.
    static int32_t RelativeTurn(const engine::Transform& mold, const engine::Transform& other);
    /// Mould 2 against mould 3 is 0 or 180: raises OnPlate3Check. True when raised.
    bool Plate3Check();
    /// Mould 2 against mould 4 is 0 or 180 and mould 3 against mould 4 is 90 or 270: raises
    /// OnPlate4Check. True when raised.
    bool Plate4Check();
    /// The tap of a mould: its turn and the turns it carries, then the pour of the stage open.
    void Press(Foundry9Mold* mold);
    bool Turning() const { return _turning > 0; }
    bool FirstPourDone() const { return _firstPourDone; }
    bool Broken() const { return _start.broken; }
    /// The moulds back as the file has them, at once. The first pour, once made, stays made: its
    /// event has changed the scene already.
    void Restart() override;

    Foundry9Start ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

    engine::SceneEvent<> OnPlate3Check;
    engine::SceneEvent<> OnPlate4Check;
    engine::Ref<engine::Transform> molds;
    engine::Ref<engine::Transform> mold2;
    engine::Ref<engine::Transform> mold3;
    engine::Ref<engine::Transform> mold4;
    std::shared_ptr<engine::AudioClip> turnSound;

protected:
    void Awake() override;

private:
    void TurnEnded(Foundry9Mold* pressed);

    Foundry9Start _start;
    int _turning = 0;
    bool _firstPourDone = false;
};

/// The types and the layout check, for app/RegisterTypes.cpp.
void RegisterFoundry9Types();

}  // namespace game
