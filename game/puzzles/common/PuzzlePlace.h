#pragma once
// A slot a piece can occupy, with designer-set neighbours and neighbours found by ray points.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <vector>

namespace Puzzles::Common {

class Puzzle;
class PuzzleItem;

class PuzzlePlace : public engine::Component {
public:
    const char* TypeName() const override { return "PuzzlePlace"; }
    static void RegisterType();

    virtual void SetHintColor(bool) {}
    virtual void SetHighlight(bool, int32_t) {}
    /// The owning puzzle's current place becomes this one (true) or none (false).
    virtual void SetCurrPlace(bool value);
    /// One frame after start, the places under the ray points (filled once).
    engine::Routine UpdateNeighbors();
    /// The place on the canvases at a screen position (of several, the one hit last: the
    /// back-most), or null.
    static PuzzlePlace* Raycast(engine::Vector2 point);

    Puzzle* OwnerPuzzle() const { return _puzzle.Get(); }

    bool hintInputBlock = false;
    engine::Ref<PuzzleItem> currItem;
    std::vector<engine::Ref<PuzzlePlace>> neighbors;
    engine::Ref<engine::Transform> hintPivot;
    int32_t type = 0;
    std::vector<engine::Ref<engine::Transform>> rayPoints;
    std::vector<engine::Ref<PuzzlePlace>> rayNeighbors;
    bool locked = false;

protected:
    void Start() override;

    engine::Ref<Puzzle> _puzzle;
};

}  // namespace Puzzles::Common
