/*
 * Computes the rectangle to which masks above an object clip it. ClipRectFor walks up the parents,
 * takes each active mask's ScreenRect and narrows the result with Intersect.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine::ui {

Rect WorldBounds(const RectTransform* rt) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Testing all four corners keeps the bounds right when the element is rotated or mirrored.
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect RectMask2D::ScreenRect() const {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    return rt ? WorldBounds(rt) : Rect{};
}

// When no mask applies, clip is left untouched, so callers must check the result first.
bool RectMask2D::ClipRectFor(const GameObject* go, Rect& clip) {
    bool any = false;
    Transform* t = go && go->transform() ? go->transform()->Parent() : nullptr;
    for (; t; t = t->Parent()) {
        auto* mask = t->gameObject()->GetComponent<RectMask2D>();
        if (!mask || !mask->IsActiveAndEnabled()) continue;
        Rect r = mask->ScreenRect();
        // The first mask replaces whatever clip held; later ones can only shrink it.
        clip = any ? Intersect(clip, r) : r;
        any = true;
    }
    return any;
}

}  // namespace engine::ui
