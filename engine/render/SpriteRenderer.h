#pragma once
// Draws a sprite as a quad in the object's XY plane (facing -z), tinted, in the transparent
// pass (sorted by SortingOrder, then back to front).
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer();
    const char* TypeName() const override { return "SpriteRenderer"; }
    static void RegisterType();

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { _sprite = std::move(s); }
    const Color& color() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool f) { _flipX = f; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool f) { _flipY = f; }

    Bounds WorldBounds() const override;
    /// The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    void WorldCorners(Vector3 out[4]) const;

private:
    std::shared_ptr<Sprite> _sprite;
    Color _color{1.0f};
    bool _flipX = false, _flipY = false;
};

}  // namespace engine
