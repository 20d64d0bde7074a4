/*
 * Builds sprites from textures and converts their pixel rectangles to texture coordinates. The
 * short Create and Load both end in the full Create, which guarantees a texture and a positive
 * scale.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->_texture = texture ? std::move(texture) : Texture::White();
    s->_rect = rect;
    s->_pivot = pivot;
    // worldSize divides by this value, so zero and negative scales fall back to 100.
    s->_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    s->SetName(s->_texture->Name());
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    if (!texture) texture = Texture::White();
    Rect r{0, 0, float(texture->Width()), float(texture->Height())};
    return Create(std::move(texture), r, Vector2(0.5f), pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path, float pixelsPerUnit) {
    return Create(Texture::Load(path), pixelsPerUnit);
}

// For a 128x64 texture, the rect (32, 16, 64, 32) becomes (0.25, 0.25, 0.5, 0.5).
Rect Sprite::uvRect() const {
    float w = float(std::max(_texture->Width(), 1)), h = float(std::max(_texture->Height(), 1));
    return Rect{_rect.x / w, _rect.y / h, _rect.width / w, _rect.height / h};
}

}  // namespace engine
