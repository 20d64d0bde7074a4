#pragma once
// Slides a material's main texture (running water, drifting clouds): its offset is game time
// times the speeds, in texture widths per second. The texture is switched to repeating.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

namespace engine {
class Material;
}

namespace game {

class ScrollTex : public engine::Component {
public:
    const char* TypeName() const override { return "ScrollTex"; }
    static void RegisterType();

    /// The offset at game time `time` (whole turns dropped: the texture repeats).
    engine::Vector2 OffsetAt(double time) const;

    // Designer fields
    std::shared_ptr<engine::Material> _Material;  ///< this object's renderer's material when unset
    float _ScrollX = 0.5f;
    float _ScrollY = 0.5f;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
