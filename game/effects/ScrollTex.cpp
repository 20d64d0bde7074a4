/*
 * Start settles which material to scroll and makes its texture repeat; Update then sets the offset
 * afresh from game time. Nothing is accumulated, so components with equal speeds stay in step.
 */
#include "game/effects/ScrollTex.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace game {

void ScrollTex::Start() {
    // The renderer's shared material is taken without making a copy here.
    if (!_Material)
        if (auto* r = GetComponent<engine::Renderer>()) _Material = r->sharedMaterial();
    if (!_Material) {
        engine::Log::Warning("ScrollTex on '{}': no material to scroll", gameObject()->Name());
        return;
    }
    if (auto tex = _Material->mainTexture()) tex->SetWrap(engine::WrapMode::Repeat);
}

engine::Vector2 ScrollTex::OffsetAt(double time) const {
    // Kept in [0, 1): after hours of play the float offset would lose its fine steps.
    auto turn = [time](float speed) { return float(time * double(speed) - std::floor(time * double(speed))); };
    // At time 10.25, speed 0.5 gives 5.125 and the offset 0.125. Speed -0.5 gives -5.125, whose
    // floor is -6, so the offset is 0.875 and backward scrolling stays in range too.
    return {turn(_ScrollX), turn(_ScrollY)};
}

void ScrollTex::Update() {
    if (_Material) _Material->SetMainTextureOffset(OffsetAt(engine::Time::time()));
}

void ScrollTex::RegisterType() {
    engine::meta::Class<ScrollTex>("ScrollTex")
        .Base<engine::Component>()
        .Field("_Material", &ScrollTex::_Material)
        .Field("_ScrollX", &ScrollTex::_ScrollX)
        .Field("_ScrollY", &ScrollTex::_ScrollY);
}

}  // namespace game
