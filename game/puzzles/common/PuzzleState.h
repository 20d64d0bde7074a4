#pragma once
// The state a puzzle announces and the interface the activator and tutorial steps read.
#include "engine/event/Event.h"

#include <cstdint>

namespace Puzzles::Common {

enum class PuzzleState : int32_t { Undefined = 0, Completed = 1, Failed = 2 };

class IPuzzle {
public:
    virtual ~IPuzzle() = default;
    virtual PuzzleState State() const = 0;
    virtual void SetState(PuzzleState state) = 0;
    /// Completed or Failed.
    bool IsFinished() const { return State() == PuzzleState::Completed || State() == PuzzleState::Failed; }

    engine::Event<PuzzleState> OnChangeState;
};

}  // namespace Puzzles::Common
