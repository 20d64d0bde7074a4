#include "engine/ui/UILineRenderer.h"

#include <cmath>

namespace engine::ui {

namespace {
const Vector2 kDefUVs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
}

UILineRenderer::UILineRenderer() {
    // A line lies over the pieces it connects; it must not take their taps.
    SetRaycastTarget(false);
}

Vector2 UILineRenderer::Mapped(Vector2 p) const {
    if (!UseMargins) return p;
    return {Margin.x * 0.5f + (1.0f - Margin.x) * p.x, Margin.y * 0.5f + (1.0f - Margin.y) * p.y};
}

void UILineRenderer::PopulateMesh(UIMesh& mesh) {
    mesh.Clear();
    if (Points.size() < 2) Points = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    const bool perPoint = Colors.size() == Points.size();
    const float half = LineThikness * 0.5f;
    for (size_t i = 1; i < Points.size(); ++i) {
        Vector2 prev = Mapped(Points[i - 1]), cur = Mapped(Points[i]);
        Vector2 d = cur - prev;
        float angle = std::atan2(d.y, d.x);
        // (0, ±half) turned by the segment's angle: the side offset across the segment.
        Vector2 side(-half * std::sin(angle), half * std::cos(angle));
        Vector2 corners[4] = {prev - side, prev + side, cur + side, cur - side};
        mesh.AddQuad(corners, kDefUVs, perPoint ? Colors[i] : GetColor());
    }
}

}  // namespace engine::ui
