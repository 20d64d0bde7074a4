/*
 * Draws one quad that covers the element's own rectangle and stretches the chosen part of the
 * texture over it.
 */
#include "engine/ui/RawImage.h"

namespace engine::ui {

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    _texture = std::move(texture);
    SetVerticesDirty();
}

void RawImage::SetUVRect(const Rect& uv) {
    _uvRect = uv;
    SetVerticesDirty();
}

void RawImage::PopulateMesh(UIMesh& mesh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->RectInSelf();
    mesh.AddQuad(r.Min(), r.Max(), _uvRect.Min(), _uvRect.Max(), GetColor());
}

// A 256 pixel wide texture shown through a UV width of 0.5 prefers 128; without a texture the
// preference is 0.
float RawImage::PreferredWidth() { return _texture ? float(_texture->Width()) * _uvRect.width : 0.0f; }
float RawImage::PreferredHeight() { return _texture ? float(_texture->Height()) * _uvRect.height : 0.0f; }

}  // namespace engine::ui
