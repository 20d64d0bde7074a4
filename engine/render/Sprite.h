#pragma once
// A sprite: a rectangle of a texture, a pivot and a scale from pixels to world units.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

class Sprite final : public Object {
public:
    /// `rect` in texture pixels (x, y = lower-left); `pivot` in 0..1 of the rect.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                          Vector2 pivot = Vector2(0.5f), float pixelsPerUnit = 100.0f);
    /// The whole texture, centred pivot.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);
    /// Sprite of a whole image file (placeholder texture when it fails to load).
    static std::shared_ptr<Sprite> Load(const std::string& path, float pixelsPerUnit = 100.0f);

    const char* TypeName() const override { return "Sprite"; }

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    const Rect& rect() const { return _rect; }
    Vector2 pivot() const { return _pivot; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    /// The rect in 0..1 texture coordinates.
    Rect uvRect() const;
    /// Size in world units.
    Vector2 worldSize() const { return Vector2(_rect.width, _rect.height) / _pixelsPerUnit; }

private:
    std::shared_ptr<Texture> _texture;
    Rect _rect;
    Vector2 _pivot{0.5f};
    float _pixelsPerUnit = 100.0f;
};

}  // namespace engine
