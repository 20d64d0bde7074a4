#pragma once
// Inside the user interface: what each object carries that canvases and layout care about,
// found once per object (type checks are costly) and reused until its components change.
#include <cstdint>
#include <memory_resource>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::ui {

class Graphic;
class CanvasGroup;
class RectMask2D;
class LayoutGroup;
class LayoutElement;
class ContentSizeFitter;

// The nodes and their lists come from the cache's own pool, so an object shown for the first
// time during play (a card's face turned over) takes recycled memory, not the heap's.
struct UINode {
    using allocator_type = std::pmr::polymorphic_allocator<>;
    UINode() = default;
    explicit UINode(const allocator_type& alloc) : graphics(alloc), groups(alloc) {}

    uint64_t signature = 0;
    int64_t frame = 0;
    std::pmr::vector<Graphic*> graphics;
    std::pmr::vector<CanvasGroup*> groups;
    RectMask2D* mask = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    LayoutElement* layoutElement = nullptr;
    ContentSizeFitter* fitter = nullptr;
    bool HasLayout() const { return layoutGroup || fitter; }
};

/// The object's node; pointers are valid for the current call (check enabled flags on use).
const UINode& NodeOf(const GameObject* go);

}  // namespace engine::ui
