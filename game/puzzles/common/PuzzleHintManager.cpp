/*
 * Plays back a puzzle's hints, which are the manager's child objects in sibling order. A cursor
 * walks over the children: NextHint makes one of them current and leaves only its object active,
 * and ResetHints rewinds to the start. Recording appends new children at the end, so they play
 * back in the order they were made.
 */
#include "game/puzzles/common/PuzzleHintManager.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/PuzzlePlace.h"

#include <fmt/format.h>

namespace Puzzles::Common {

void PuzzleHint::OnEnable() {
    // The position is taken on each enable, so the hint starts from where the piece stands now,
    // not from where it was authored.
    auto* item = snapItem.Get();
    if (!item) return;
    transform()->SetPosition(item->HintPoint()->Position());
}

void PuzzleDragHint::OnEnable() {
    PuzzleHint::OnEnable();
    if (auto* c = GetComponent<engine::Collider>()) c->SetIsTrigger(true);
}

void PuzzleDragHint::OnTriggerEnter(engine::Collider* other) {
    // Comparing transforms accepts a collider on the target's own object only; one on a child of
    // the target does not count.
    auto* t = target.Get();
    if (other && t && other->transform() == t->transform()) OnTriggered.Invoke();
}

void PuzzleHintManager::Awake() { DisableInactiveHints(); }

int PuzzleHintManager::HintCount() const { return transform()->ChildCount(); }

void PuzzleHintManager::ResetHints() {
    _index = 0;
    currentHint.Reset();
    DisableInactiveHints();
}

PuzzleHint* PuzzleHintManager::NextHint() {
    // Past the end currentHint is left alone too: with three hints, a fourth call returns null and
    // the third hint stays visible.
    if (_index >= HintCount()) return nullptr;
    currentHint.Reset(GetHint(_index));
    // A child without a PuzzleHint still uses up a step: currentHint becomes null, every child is
    // switched off and null is returned.
    ++_index;
    DisableInactiveHints();
    return currentHint.Get();
}

void PuzzleHintManager::DisableInactiveHints() {
    auto* current = currentHint.Get();
    for (auto* child : transform()->Children())
        child->gameObject()->SetActive(current && child == current->transform());
}

void PuzzleHintManager::DisableHints() {
    // The cursor and currentHint are kept, so the next NextHint carries on where playback stopped.
    for (auto* child : transform()->Children()) child->gameObject()->SetActive(false);
}

PuzzleHint* PuzzleHintManager::GetHint(int n) const {
    if (n < 0 || n >= HintCount()) return nullptr;
    return transform()->GetChild(n)->gameObject()->GetComponent<PuzzleHint>();
}

PuzzlePlaceHint* PuzzleHintManager::RecordPlaceHint(PuzzleItem* moving, PuzzlePlace* destination) {
    const int n = HintCount();
    // The count before the insertion gives the name: "Hint", then "Hint (1)", "Hint (2)".
    auto* go = engine::GameObject::Create(n == 0 ? std::string("Hint") : fmt::format("Hint ({})", n), transform());
    go->SetActive(false);
    auto* hint = go->AddComponent<PuzzlePlaceHint>();
    hint->target.Reset(moving);
    hint->place.Reset(destination);
    go->transform()->SetAsLastSibling();
    return hint;
}

void PuzzleHint::RegisterType() {
    engine::meta::Class<PuzzleHint>("PuzzleHint")
        .Base<engine::Component>()
        .Field("target", &PuzzleHint::target)
        .Field("snapItem", &PuzzleHint::snapItem);
}
void PuzzleDragHint::RegisterType() {
    engine::meta::Class<PuzzleDragHint>("PuzzleDragHint").Base<PuzzleHint>().Field("OnTriggered", &PuzzleDragHint::OnTriggered);
}
void PuzzlePlaceHint::RegisterType() {
    engine::meta::Class<PuzzlePlaceHint>("PuzzlePlaceHint").Base<PuzzleHint>().Field("place", &PuzzlePlaceHint::place);
}
void PuzzleHintManager::RegisterType() {
    engine::meta::Class<PuzzleHintManager>("PuzzleHintManager")
        .Base<engine::Component>()
        .Method("ResetHints", &PuzzleHintManager::ResetHints)
        .Method("DisableHints", &PuzzleHintManager::DisableHints);
}

}  // namespace Puzzles::Common
