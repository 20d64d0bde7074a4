#pragma once
// Inside the user interface: what each object carries that canvases and layout care about,
// found once per object (type checks are costly) and reused until its components change.
#include <cstdint>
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

struct UINode {
    uint64_t signature = 0;
    int64_t frame = 0;
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> groups;
    RectMask2D* mask = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    LayoutElement* layoutElement = nullptr;
    ContentSizeFitter* fitter = nullptr;
    bool HasLayout() const { return layoutGroup || fitter; }
};

/// The object's node; pointers are valid for the current call (check enabled flags on use).
const UINode& NodeOf(const GameObject* go);

}  // namespace engine::ui
