#pragma once
// A puzzle's authored solution: hint objects under a manager, in child order, each naming the
// piece to move and where it must go. Tutorial steps play them back one by one.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>

namespace Puzzles::Common {

class PuzzleItem;
class PuzzlePlace;

class PuzzleHint : public engine::Component {
public:
    const char* TypeName() const override { return "PuzzleHint"; }
    static void RegisterType();

    engine::Ref<PuzzleItem> target;
    engine::Ref<PuzzleItem> snapItem;

protected:
    void OnEnable() override;
};

/// A destination volume the target must be dragged into.
class PuzzleDragHint : public PuzzleHint, public engine::ITriggerHandler {
public:
    const char* TypeName() const override { return "PuzzleDragHint"; }
    static void RegisterType();
    void OnTriggerEnter(engine::Collider* other) override;

    engine::SceneEvent<> OnTriggered;

protected:
    void OnEnable() override;
};

class PuzzlePlaceHint : public PuzzleHint {
public:
    const char* TypeName() const override { return "PuzzlePlaceHint"; }
    static void RegisterType();

    engine::Ref<PuzzlePlace> place;
};

class PuzzleHintManager : public engine::Component {
public:
    const char* TypeName() const override { return "PuzzleHintManager"; }
    static void RegisterType();

    void ResetHints();
    /// The next hint, or null past the end (the cursor then stays).
    PuzzleHint* NextHint();
    void DisableInactiveHints();
    void DisableHints();
    PuzzleHint* GetHint(int n) const;
    int HintCount() const;
    int Cursor() const { return _index; }
    PuzzleHint* CurrentHint() const { return currentHint.Get(); }
    /// Appends a place hint (the authoring path: play with hint recording on).
    PuzzlePlaceHint* RecordPlaceHint(PuzzleItem* moving, PuzzlePlace* destination);

    engine::Ref<PuzzleHint> currentHint;

protected:
    void Awake() override;

private:
    int32_t _index = 0;
};

}  // namespace Puzzles::Common
