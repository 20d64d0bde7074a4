/*
 * Keeps the shared list of enabled ray casters and defines the order in which their hits are
 * ranked. Components enter the list in OnEnable and leave it in OnDisable or OnDestroy, and All()
 * exposes that same list by reference. RaycastComparer works on the finished hits.
 */
#include "engine/ui/Raycaster.h"

#include "engine/ui/UISystems.h"

#include <algorithm>

namespace engine::ui {

namespace {
std::vector<BaseRaycaster*>& Registry() {
    static std::vector<BaseRaycaster*> list;
    return list;
}
void Unregister(BaseRaycaster* r) {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
}
}  // namespace

const std::vector<BaseRaycaster*>& BaseRaycaster::All() { return Registry(); }

void BaseRaycaster::OnEnable() {
    EnsureSystems();  // scene-only pointer events need the event system too
    auto& list = Registry();
    // The search keeps a ray caster from being listed twice, which would report its hits twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}
void BaseRaycaster::OnDisable() { Unregister(this); }
// Harmless after OnDisable: erasing an absent entry changes nothing.
void BaseRaycaster::OnDestroy() { Unregister(this); }

bool RaycastComparer(const RaycastResult& a, const RaycastResult& b) {
    if (a.module != b.module) {
        // A hit without a module gets the lowest rank.
        int pa = a.module ? a.module->SortOrderPriority() : INT_MIN;
        int pb = b.module ? b.module->SortOrderPriority() : INT_MIN;
        if (pa != pb) return pa > pb;
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        // Depth is skipped here because it only has meaning inside one ray caster.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.index < b.index;
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

}  // namespace engine::ui
