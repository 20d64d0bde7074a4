#pragma once
// Named stages of a puzzle, each with conditions and a designer event raised once when they
// all hold; and a plain group of pieces.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/event/SceneEvent.h"
#include "engine/meta/DataAsset.h"

#include <memory>
#include <vector>

namespace Puzzles::Common {

class Puzzle;
class PuzzleItem;

/// A condition authored per puzzle (a data asset with one check).
class StageCondition : public engine::DataAsset {
public:
    const char* TypeName() const override { return "StageCondition"; }
    virtual bool CheckCondition(Puzzle* puzzle) const = 0;
};

class MultiStagePuzzleHelper : public engine::Component {
public:
    const char* TypeName() const override { return "MultiStagePuzzleHelper"; }
    static void RegisterType();

    struct Stage {
        std::vector<std::shared_ptr<StageCondition>> _conditions;
        engine::SceneEvent<> _completeEvent;
        bool _completed = false;

        bool IsCompleted() const { return _completed; }
        /// Every condition holds, checked in order (none: true).
        bool Check(Puzzle* puzzle) const;
        void Complete();
    };

    /// Completes, in order, every stage not completed whose conditions hold.
    void UpdateStages();
    bool HasCompletedStages() const;
    bool HasNotCompletedStages() const;
    std::vector<Stage>& Stages() { return _stages; }

    engine::Event<Stage*> OnStageComplete;

private:
    engine::Ref<Puzzle> _puzzle;
    std::vector<Stage> _stages;
};

class PuzzleItemGroup : public engine::Component {
public:
    const char* TypeName() const override { return "PuzzleItemGroup"; }
    static void RegisterType();
    const std::vector<engine::Ref<PuzzleItem>>& Items() const { return _items; }

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<PuzzleItem>> _items;
};

}  // namespace Puzzles::Common
