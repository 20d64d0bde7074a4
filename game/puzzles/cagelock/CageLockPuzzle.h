#pragma once
// The cage circuit: switches (each moved by a control, e.g. a PuzzleToggle) power one of their
// wires each, a latch opens while any of its wires is powered, and the cage opens when every
// latch is open. The board stands in the level.
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/tween/Tween.h"
#include "game/puzzles/cagelock/CageLockRules.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/RendererWrap.h"
#include "game/puzzles/common/SolutionCheck.h"

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

/// A wire: state 1 while a switch powers it. Its renderers show `_offColor` or `_onColor`.
class CageLockWire : public Puzzles::Common::PuzzleItem {
public:
    const char* TypeName() const override { return "CageLockWire"; }
    void UpdateState() override;
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

    engine::Color _offColor{0.42f, 0.29f, 0.2f, 1.0f};
    engine::Color _onColor{1.0f, 0.82f, 0.25f, 1.0f};

protected:
    void Awake() override;

private:
    void ShowState();
    std::vector<Puzzles::Common::RendererWrap> _renderers;
};

/// A switch: its state names the wire it powers (`_wires[state]`; none while locked or past the
/// list). Placed on `_targetState`, the authored solution the lesson plays back.
class CageLockSwitch : public Puzzles::Common::PuzzleItem {
public:
    const char* TypeName() const override { return "CageLockSwitch"; }
    /// A control's move: refused while the switch is frozen (turning, a lesson on another piece).
    void SetState(int32_t value) override;
    void UpdateState() override;
    void SetStartValues() override;
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;
    const std::vector<engine::Ref<CageLockWire>>& Wires() const { return _wires; }

    std::vector<engine::Ref<CageLockWire>> _wires;

protected:
    void Awake() override;

private:
    /// Wire i gets state 1 when the switch is not locked and i is its state, else 0.
    void Apply();
    int32_t _startState = 0;
};

/// A latch: open (state 1) while any of `_wires` is powered; `_lever` (the latch itself when
/// unset) slides between `_lockedPos` and `_unlockedPos` and `_audioSource` plays.
class CageLockLatch : public Puzzles::Common::PuzzleItem {
public:
    static constexpr float kSlideSeconds = 0.4f;

    const char* TypeName() const override { return "CageLockLatch"; }
    void UpdateState() override;
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;
    const std::vector<engine::Ref<CageLockWire>>& Wires() const { return _wires; }

    std::vector<engine::Ref<CageLockWire>> _wires;
    engine::Ref<engine::Transform> _lever;
    engine::Vector3 _lockedPos{0.0f};
    engine::Vector3 _unlockedPos{0.0f};
    engine::Ref<engine::AudioSource> _audioSource;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Evaluate();
    std::vector<engine::Subscription> _wireChanges;
    int32_t _shown = 0;  ///< the state the lever was last sent to
    bool _started = false;
    engine::Tween _slide;
};

/// The circuit as the file lays it out, read alike at creation and by the layout check.
struct CageLockStart {
    std::vector<CageLockSwitch*> switches;
    std::vector<CageLockLatch*> latches;
    std::vector<CageLockWire*> wires;
    CageLockCircuit circuit;
    bool broken = false;
};

class CageLockPuzzle : public Puzzles::Common::ScenePuzzle {
public:
    const char* TypeName() const override { return "CageLockPuzzle"; }
    /// A switch has moved: its click.
    void Switched();
    /// A switch sets its wires between these two, and the latches it moves are judged together
    /// at the end, never halfway (the new wire already on, the old one not yet off).
    void BeginSwitching() { ++_switching; }
    void EndSwitching();
    bool Broken() const { return _start.broken; }

    CageLockStart ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

    std::vector<engine::Ref<CageLockLatch>> _cageLocks;
    std::shared_ptr<engine::AudioClip> _switchSound;
    std::shared_ptr<engine::AudioClip> _completeSound;

protected:
    void Awake() override;

private:
    void LatchChanged();
    CageLockStart _start;
    std::vector<engine::Subscription> _latchChanges;
    int _switching = 0;
    bool _latchesMoved = false;
};

/// The types and the layout check, for app/RegisterTypes.cpp.
void RegisterCageLockTypes();

}  // namespace game
