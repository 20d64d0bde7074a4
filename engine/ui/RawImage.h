#pragma once
// Shows a texture as it is (no sprite, no slicing), through a rectangle of texture coordinates;
// a plain colour when it has none. Full-screen dimmers and render-texture views use it.
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
public:
    friend void RegisterTypes();
    const char* TypeName() const override { return "RawImage"; }

    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture);
    /// Texture coordinates shown: x, y = lower-left, in 0..1 units.
    const Rect& UVRect() const { return _uvRect; }
    void SetUVRect(const Rect& uv);

    void PopulateMesh(UIMesh& mesh) override;
    std::shared_ptr<Texture> MainTexture() const override { return _texture; }
    float PreferredWidth() override;
    float PreferredHeight() override;

private:
    std::shared_ptr<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

}  // namespace engine::ui
