#pragma once
// Where a ring-shaped knob takes the finger: only on the ring itself, between its inner and outer
// radius (fractions of half the rectangle's width), so rings laid one inside the other each
// catch their own touches. It draws nothing; the knob's picture is an image beside it.
#include "engine/ui/Graphic.h"

namespace game {

class SymbolsKnobRing : public engine::ui::Graphic {
public:
    const char* TypeName() const override { return "SymbolsKnobRing"; }
    static void RegisterType();
    void PopulateMesh(engine::ui::UIMesh& mesh) override;
    bool IsRaycastLocationValid(engine::Vector2 screenPoint) const override;

    float _innerRadius = 0.0f;  ///< 0: a full disc
    float _outerRadius = 1.0f;
};

}  // namespace game
