#pragma once
// The hex triangles: a hexagon of six triangles, each shown or hidden by a tap on its own tap
// target. It is no mini-game of its own but a scene component the level's taps drive: a triangle's
// target (carrying a `Clickable`) shows the triangle, and the `Clickable` of the target's first
// child hides it again; the scene wires both, and each calls `StateCheck`. The hexagon is solved
// when triangles 0 and 4 are hidden and 1, 2, 3 and 5 shown; `Restart` hides them all.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "game/puzzles/common/SolutionCheck.h"

#include <array>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class Clickable;

class Hex9Puzzle : public engine::Component {
public:
    static constexpr int kTriangles = 6;
    /// The pattern that wins, triangle by triangle: shown (true) or hidden.
    static constexpr std::array<bool, kTriangles> kSolution{false, true, true, true, false, true};

    const char* TypeName() const override { return "Hex9Puzzle"; }
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

    /// Raises `OnComplete` when the triangles show the pattern: once, until a restart.
    void StateCheck();
    /// Hides every triangle; each tap target takes the tap again and its child's is off.
    void Restart();

    bool Shown(int k) const;
    /// The triangles show the pattern (a broken hexagon never does).
    bool Solved() const;
    bool Completed() const { return _completed; }
    /// The first triangle off the pattern, or -1.
    int NextToFlip() const;
    /// What takes the tap that flips triangle k now: its target's `Clickable` while the triangle
    /// is hidden, the target's first child's while it is shown.
    Clickable* FlipperOf(int k) const;
    Clickable* ShowTap(int k) const;
    Clickable* HideTap(int k) const;
    bool Broken() const { return !_problem.empty(); }

    /// The scene component's layout check: the lists and their taps as `StateCheck` and `Restart`
    /// need them, and each tap wired to flip its own triangle and ask `StateCheck`.
    static int CheckLayout(engine::GameObject& holder, Puzzles::Common::LayoutReport& report);

    engine::SceneEvent<> OnComplete;
    std::vector<engine::Ref<engine::GameObject>> triangles;
    std::vector<engine::Ref<engine::GameObject>> trianglesInteracts;

protected:
    void Awake() override;

private:
    /// Reports what keeps the hexagon from playing; empty when it can.
    void ReadStart(const Puzzles::Common::ProblemSink& problem) const;

    bool _completed = false;
    std::string _problem;
};

void RegisterHex9Types();

}  // namespace game
