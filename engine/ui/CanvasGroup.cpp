/*
 * Works out what the enabled groups on an object and its ancestors add up to: a product for alpha,
 * an AND for the two switches. The three queries share one upward walk, and a null object visits
 * nothing, leaving 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ui {

namespace {
// Walks the enabled groups from `go` up; fn returns false to stop early.
template <typename Fn>
void ForEachGroup(const GameObject* go, Fn&& fn) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->Parent()) {
        bool stop = false;
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->Enabled() || g->IsDestroyPending()) continue;
            if (!fn(*g)) return;
            // Only marks the stop, so other groups on the same object still count before the walk
            // ends.
            if (g->IgnoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float alpha = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // The walk ends at the first false, so the last value read is the AND.
        ok = g.Interactable();
        return ok;
    });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        ok = g.BlocksRaycasts();
        return ok;
    });
    return ok;
}

}  // namespace engine::ui
