#pragma once
// Puzzle pieces: an integer state that cycles through 0 .. statesLimit-1, a goal state, the
// place the piece occupies and the switches that freeze its input.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/event/SceneEvent.h"
#include "game/puzzles/common/PuzzleState.h"

#include <cstdint>

namespace Puzzles::Common {

class Puzzle;
class PuzzlePlace;

/// Moves an object to a world position so that it stays there: a canvas element through its
/// anchored position (a layout pass would put a bare position back), anything else directly.
void MoveTo(engine::Transform& transform, const engine::Vector3& world);

class IBasePuzzleItem {
public:
    virtual ~IBasePuzzleItem() = default;
    virtual int32_t Index() const = 0;
    virtual void SetIndex(int32_t value) = 0;
    virtual bool Locked() const = 0;
    virtual bool Active() const = 0;
    virtual void SetActive(bool value) = 0;
    virtual bool IsAnimating() const = 0;
    virtual void HandlePuzzleState(PuzzleState state) = 0;
    virtual void ResetState() = 0;
};

class IPuzzleItem : public virtual IBasePuzzleItem {
public:
    virtual int32_t State() const = 0;
    virtual void SetState(int32_t value) = 0;
    /// Raised after every accepted state change.
    engine::Event<IPuzzleItem*> OnChangeState;
};

class BasePuzzleItem : public engine::Component, public virtual IBasePuzzleItem {
public:
    const char* TypeName() const override { return "BasePuzzleItem"; }
    static void RegisterType();

    bool IsAnimating() const override { return _isAnimating; }
    virtual void SetIsAnimating(bool value) { _isAnimating = value; }
    int32_t Index() const override { return _index; }
    void SetIndex(int32_t value) override { _index = value; }
    bool Locked() const override { return _locked; }
    virtual void SetLocked(bool value);
    /// True when not locked and designer-active.
    bool Active() const override { return !_locked && _active; }
    void SetActive(bool value) override;
    void HandlePuzzleState(PuzzleState) override {}
    void ResetState() override {}
    virtual void UpdateState() {}

protected:
    int32_t _index = 0;
    bool _locked = false;
    bool _active = true;
    bool _isAnimating = false;
};

class PuzzleItem : public BasePuzzleItem, public IPuzzleItem {
public:
    const char* TypeName() const override { return "PuzzleItem"; }
    static void RegisterType();

    void Awake() override;

    void UpdateState() override;
    int32_t State() const override { return _state; }
    void SetState(int32_t value) override;
    int32_t PrevState() const { return _prevState; }
    int32_t TargetState() const { return _targetState; }
    int32_t StatesLimit() const { return _statesLimit; }

    virtual void SetStartValues() {}
    /// Moves the piece onto a place, keeping the place's and the piece's links one to one.
    virtual void GoToPlace(PuzzlePlace* place, int32_t transMod);
    virtual void SetHintColor(bool) {}
    virtual void StateCheck() {}
    /// The place under the piece's screen position on the canvases (PuzzlePlace::Raycast), or null.
    virtual PuzzlePlace* FindPlace();
    virtual void Click() {}

    /// The puzzle among the piece's parents.
    Puzzle* OwnerPuzzle() const;
    /// Whether the piece takes input now (its own, hint and puzzle blocks all off).
    bool InputAllowed() const;
    /// The hint pivot, or the piece's own transform.
    engine::Transform* HintPoint() const;

    int32_t type = 0;
    engine::SceneEvent<> onPlaced;
    bool hintInputBlock = false;
    bool inputBlock = false;
    bool isPlaced = false;
    engine::Ref<PuzzlePlace> currPlace;
    engine::Ref<engine::Transform> hintPivot;

protected:
    int32_t _state = 0;
    int32_t _targetState = 0;
    int32_t _statesLimit = 2;
    int32_t _prevState = 0;
};

}  // namespace Puzzles::Common
