/*
 * An invisible touch area: it leaves its mesh empty and accepts a screen point by its distance
 * from the rectangle's centre.
 */
#include "game/puzzles/symbols/SymbolsKnobRing.h"

#include "engine/core/RectTransform.h"
#include "engine/meta/Reflect.h"
#include "engine/ui/UIMesh.h"

#include <glm/glm.hpp>

namespace game {

void SymbolsKnobRing::PopulateMesh(engine::ui::UIMesh& mesh) { mesh.Clear(); }

bool SymbolsKnobRing::IsRaycastLocationValid(engine::Vector2 screenPoint) const {
    const engine::RectTransform* rt = rectTransform();
    engine::Vector2 local;
    if (!rt || !engine::ui::ScreenPointToLocal(rt, screenPoint, local)) return false;
    const engine::Rect r = rt->RectInSelf();
    const float half = 0.5f * r.width;
    // Keeps the division below from a zero width.
    if (half <= 0.0f) return false;
    // At width 200, a point 60 from the centre gives 0.6, which radii 0.5 and 1 accept.
    const float d = glm::length(local - r.Center()) / half;
    return d >= _innerRadius && d <= _outerRadius;
}

void SymbolsKnobRing::RegisterType() {
    engine::meta::Class<SymbolsKnobRing>("SymbolsKnobRing")
        .Base<engine::ui::Graphic>()
        .Field("_innerRadius", &SymbolsKnobRing::_innerRadius)
        .Field("_outerRadius", &SymbolsKnobRing::_outerRadius);
}

}  // namespace game
