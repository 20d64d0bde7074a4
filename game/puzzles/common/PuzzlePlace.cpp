#include "game/puzzles/common/PuzzlePlace.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"

namespace Puzzles::Common {

void PuzzlePlace::Start() {
    _puzzle.Reset(gameObject()->GetComponentInParent<Puzzle>());
    engine::StartRoutine(this, UpdateNeighbors());
}

engine::Routine PuzzlePlace::UpdateNeighbors() {
    co_await engine::NextFrame();  // every canvas has its layout by then
    for (auto& point : rayPoints) {
        auto* t = point.Get();
        if (!t) continue;
        const engine::Vector3 p = t->Position();
        // Results are appended as found: two points over the same place list it twice, and a point
        // over no place adds nothing.
        if (auto* found = Raycast({p.x, p.y})) rayNeighbors.emplace_back(found);
    }
}

PuzzlePlace* PuzzlePlace::Raycast(engine::Vector2 point) {
    // Hits come front to back; the last place among them wins (a place drawn over another
    // place does not hide it). One buffer for every cast: dropping a piece allocates nothing.
    static std::vector<engine::ui::RaycastResult> hits;
    engine::ui::PointerEventData data;
    data.Position = point;
    engine::ui::EventSystem::Current().RaycastAll(data, hits);
    PuzzlePlace* last = nullptr;
    for (auto& hit : hits)
        if (hit.gameObject)
            if (auto* place = hit.gameObject->GetComponent<PuzzlePlace>()) last = place;
    hits.clear();
    return last;
}

void PuzzlePlace::SetCurrPlace(bool value) {
    // False clears the current place whichever slot set it, so when moving from A to B, A's false
    // must come before B's true.
    if (auto* puzzle = _puzzle.Get()) puzzle->currPlace.Reset(value ? this : nullptr);
}

void PuzzlePlace::RegisterType() {
    engine::meta::Class<PuzzlePlace>("PuzzlePlace")
        .Base<engine::Component>()
        .Field("hintInputBlock", &PuzzlePlace::hintInputBlock)
        .Field("currItem", &PuzzlePlace::currItem)
        .Field("neighbors", &PuzzlePlace::neighbors)
        .Field("hintPivot", &PuzzlePlace::hintPivot)
        .Field("kind", &PuzzlePlace::type)  // "type" names the component in files
        .Field("rayPoints", &PuzzlePlace::rayPoints)
        .Field("locked", &PuzzlePlace::locked)
        .Method("SetCurrPlace", &PuzzlePlace::SetCurrPlace)
        .Method("SetHintColor", &PuzzlePlace::SetHintColor);
}

}  // namespace Puzzles::Common
