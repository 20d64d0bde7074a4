/*
 * Finds elements by path and reports their screen rectangle, their text and whether a click would
 * land on them. The clickable test builds on ScreenRectOf, which lays the canvases out first, so
 * the hit test that follows sees current positions.
 */
#include "engine/ui/UIPaths.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine::ui {

RectTransform* FindElement(std::string_view path) {
    GameObject* go = GameObject::Find(path);
    return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}

Rect ScreenRectOf(RectTransform* element) {
    if (!element) return {};
    Canvas::ForceUpdateCanvases();
    Canvas* canvas = element->gameObject()->GetComponentInParent<Canvas>();
    if (canvas && canvas->GetRenderMode() == RenderMode::WorldSpace) {
        // The canvas's own camera is preferred, then the main one; with neither there is nothing
        // to project through.
        Camera* cam = canvas->WorldCamera() ? canvas->WorldCamera() : Camera::main();
        if (!cam) return {};
        Vector3 c[4];
        element->GetWorldCorners(c);
        // Starts inverted so that the first corner replaces all four bounds. Corners at x 100 and
        // 300, y 50 and 90 give {100, 50, 200, 40}.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (auto& w : c) {
            Vector3 s = cam->WorldToScreenPoint(w);
            x0 = std::min(x0, s.x);
            y0 = std::min(y0, s.y);
            x1 = std::max(x1, s.x);
            y1 = std::max(y1, s.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    return WorldBounds(element);
}

std::optional<std::string> ShownTextOf(RectTransform* element) {
    if (!element) return std::nullopt;
    GameObject* go = element->gameObject();
    if (auto* t = go->GetComponent<Text>()) return t->ShownText();
    // Reached only when the element has no Text itself.
    for (Text* t : go->GetComponentsInChildren<Text>(false))
        if (t->IsActiveAndEnabled()) return t->ShownText();
    return std::nullopt;
}

bool IsElementClickable(RectTransform* element) {
    if (!element || !element->gameObject()->ActiveInHierarchy()) return false;
    Rect r = ScreenRectOf(element);
    auto hits = EventSystem::Current().RaycastAll(r.Center());
    if (hits.empty()) return false;
    // Climbs from the front-most hit towards the root, so a hit on a button's label counts for the
    // button, while an unrelated element in front makes the answer false.
    for (GameObject* g = hits.front().gameObject; g;) {
        if (g == element->gameObject()) return true;
        Transform* p = g->transform()->Parent();
        g = p ? p->gameObject() : nullptr;
    }
    return false;
}

}  // namespace engine::ui
