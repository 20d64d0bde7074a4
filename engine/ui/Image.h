#pragma once
// Shows a sprite (or a plain colour when it has none): simple, 9-slice, or filled
// horizontally, vertically or radially by a fill amount.
#include "engine/ui/Graphic.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    friend void RegisterTypes();
    const char* TypeName() const override { return "Image"; }

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);

    ImageType Type() const { return _type; }
    void SetType(ImageType type);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    /// Horizontal: 0 = from the left, 1 = from the right. Vertical: 0 = bottom, 1 = top.
    /// Radial: 0 = bottom, 1 = right, 2 = top, 3 = left.
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool value);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value);
    /// Whether a sliced image fills its centre.
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool value);
    /// Sprite pixels per canvas unit for slice borders.
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    void SetPixelsPerUnit(float value);

    /// 9-slice borders in sprite pixels: left, bottom, right, top.
    const Vector4& SliceBorder() const { return _border; }
    void SetSliceBorder(const Vector4& border);

    /// Sets the rectangle's size to the sprite's pixel size.
    void SetNativeSize();

    void PopulateMesh(UIMesh& mesh) override;
    std::shared_ptr<Texture> MainTexture() const override;
    float PreferredWidth() override;
    float PreferredHeight() override;

private:
    void SimpleMesh(UIMesh& mesh, const Rect& r, const Vector4& uv, const Color& c);
    void SlicedMesh(UIMesh& mesh, const Rect& r, const Vector4& uv, const Color& c);
    void FilledMesh(UIMesh& mesh, const Rect& r, const Vector4& uv, const Color& c);

    std::shared_ptr<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1.0f;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    float _pixelsPerUnit = 1.0f;
    Vector4 _border{0.0f};
};

}  // namespace engine::ui
