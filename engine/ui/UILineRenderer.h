#pragma once
// A polyline drawn on a canvas: one quad per segment, `LineThikness` wide, with no joins or
// caps (the rope and light-ray games draw straight runs whose corners sit under pieces).
//
//     line->Points = {{0, 0}, {120, 40}, {200, -30}};
//     line->Colors = {};            // or one colour per point: segment i takes Colors[i]
//     line->SetVerticesDirty();     // rebuilt at the next layout pass
#include "engine/ui/Graphic.h"

#include <vector>

namespace engine::ui {

class UILineRenderer : public Graphic {
public:
    friend void RegisterTypes();
    UILineRenderer();
    const char* TypeName() const override { return "UILineRenderer"; }

    float LineThikness = 2.0f;
    /// Points given as fractions of the rectangle, kept `Margin` (a fraction) away from its sides.
    bool UseMargins = false;
    Vector2 Margin{0.0f};
    /// In the rectangle's own space (origin at its pivot). Fewer than two become (0,0)-(1,1).
    std::vector<Vector2> Points;
    /// Per point; used only when there are exactly as many as points, else the graphic's colour.
    std::vector<Color> Colors;

    void PopulateMesh(UIMesh& mesh) override;

private:
    Vector2 Mapped(Vector2 p) const;
};

}  // namespace engine::ui
