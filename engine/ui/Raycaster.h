#pragma once
// Ray casters find what lies under a pointer. The event system asks every enabled ray caster,
// merges their hits and sorts them front-most first. Canvases use GraphicRaycaster; scene
// objects use physics ray casters (3D and 2D) implemented beside the physics module.
//
// Ordering of hits from different ray casters:
//   1. higher SortOrderPriority() first (screen-space canvases sit far above the scene, so the
//      user interface always wins over scene objects under it),
//   2. higher sortingLayer, then higher sortingOrder,
//   3. smaller distance.
// Hits of one ray caster: sortingLayer, sortingOrder, higher depth, smaller distance, index.
//
// A derived ray caster that overrides OnEnable/OnDisable must call the base versions: they add
// and remove it from the list the event system reads.
#include "engine/core/Component.h"
#include "engine/ui/RaycastResult.h"

#include <climits>
#include <vector>

namespace engine {
class Camera;
}

namespace engine::ui {

struct PointerEventData;

class BaseRaycaster : public Component {
public:
    /// Priority of scene ray casters (physics, world-space canvases).
    static constexpr int kScenePriority = 0;
    /// Base priority of screen-space overlay canvases; their sort order is added to it.
    static constexpr int kOverlayPriority = 1 << 24;

    const char* TypeName() const override { return "BaseRaycaster"; }

    /// Appends the hits under eventData.Position (screen pixels) to results, in any order.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;

    /// Camera the rays are cast through (nullptr for screen-space overlay canvases).
    virtual Camera* EventCamera() const { return nullptr; }

    /// Rank against other ray casters (see the ordering above).
    virtual int SortOrderPriority() const { return kScenePriority; }

    /// Every enabled ray caster, in the order they were enabled.
    static const std::vector<BaseRaycaster*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

/// Strict weak order of hits, front-most first.
bool RaycastComparer(const RaycastResult& a, const RaycastResult& b);

}  // namespace engine::ui
