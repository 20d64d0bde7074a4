/*
 * Works out what the enabled groups on an object and its ancestors impose on it. The three queries
 * share one upward walk: alpha multiplies through it, while the two gates end it at the first
 * group that refuses.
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
        bool done = false;
        t->gameObject()->ForEachComponent<CanvasGroup>([&](const CanvasGroup& g) {
            // The component loop has no early exit, so done turns the remaining calls into no-ops.
            // By contrast, stop lets other groups on the same object count and only ends the
            // climb.
            if (done || !g.Enabled() || g.IsDestroyPending()) return;
            if (!fn(g)) done = true;
            else if (g.IgnoreParentGroups()) stop = true;
        });
        if (done || stop) return;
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
