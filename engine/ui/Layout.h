#pragma once
// The layout pass: layout groups place their children and size fitters size their element,
// widths first (bottom-up preferred widths, then top-down placement), then heights (so wrapped
// text knows its width). Canvases run it every frame before pointer events and drawing.
#include "engine/core/RectTransform.h"

namespace engine::ui {

/// Sizes an element reports to layout groups; -1 = none.
struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

/// Lays out the tree under `root` (inclusive).
void RunLayout(RectTransform* root);

/// An element's min/preferred/flexible size along an axis (0 = x, 1 = y), from its
/// LayoutElement, layout group or graphic.
LayoutSizes GetLayoutSizes(RectTransform* rt, int axis);

}  // namespace engine::ui
