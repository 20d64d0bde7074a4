/*
 * Turns a sprite, or a plain colour, into quads or a triangle fan for the element's rectangle.
 * Setters store a value and mark the mesh dirty, and the base class later calls PopulateMesh. That
 * works out the sprite's UV range, optionally shrinks the rectangle to the sprite's aspect, and
 * hands both to the builder for the current type. The sliced and filled builders fall back to the
 * single quad of SimpleMesh when no special geometry is needed.
 */
#include "engine/ui/Image.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    _sprite = std::move(sprite);
    SetVerticesDirty();
}
void Image::SetType(ImageType type) {
    _type = type;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod method) {
    _fillMethod = method;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so passing 1.5 to an image that is already full causes no
    // rebuild.
    amount = Mathf::Clamp01(amount);
    if (amount == _fillAmount) return;
    _fillAmount = amount;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    _fillOrigin = origin;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool value) {
    _fillClockwise = value;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool value) {
    _preserveAspect = value;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool value) {
    _fillCenter = value;
    SetVerticesDirty();
}
void Image::SetPixelsPerUnit(float value) {
    // The value is used as a divisor, so zero and negative input become 1.
    _pixelsPerUnit = value > 0 ? value : 1.0f;
    SetVerticesDirty();
}
void Image::SetSliceBorder(const Vector4& border) {
    _border = border;
    SetVerticesDirty();
}

std::shared_ptr<Texture> Image::MainTexture() const { return _sprite ? _sprite->texture() : nullptr; }

// Without a sprite this returns 0 rather than the base class's -1. GetLayoutSizes accepts 0 as an
// answer and looks at no further graphics.
float Image::PreferredWidth() { return _sprite ? _sprite->rect().width / _pixelsPerUnit : 0.0f; }
float Image::PreferredHeight() { return _sprite ? _sprite->rect().height / _pixelsPerUnit : 0.0f; }

// Uses the preferred sizes, so the pixels-per-unit value counts: a sprite 128 wide at 2 pixels per
// unit makes the element 64 wide. Without a sprite the size stays as it is.
void Image::SetNativeSize() {
    if (!_sprite) return;
    if (auto* rt = rectTransform()) {
        rt->SetSizeWithCurrentAnchors(0, PreferredWidth());
        rt->SetSizeWithCurrentAnchors(1, PreferredHeight());
    }
}

void Image::PopulateMesh(UIMesh& mesh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->RectInSelf();
    Vector4 uv(0, 0, 1, 1);
    if (_sprite) {
        Rect u = _sprite->uvRect();
        uv = {u.x, u.y, u.x + u.width, u.y + u.height};
    }
    // Fits the sprite inside the rectangle and centres it. A square sprite in a 200 x 100
    // rectangle has aspect 1 against 2, so the width becomes 100 and x moves right by 50. The
    // height checks guard the two divisions, and sliced images skip this because their borders
    // absorb the stretch.
    if (_preserveAspect && _sprite && _sprite->rect().height > 0 && r.height > 0 && _type != ImageType::Sliced) {
        float spriteAspect = _sprite->rect().width / _sprite->rect().height;
        float rectAspect = r.width / r.height;
        if (spriteAspect > rectAspect) {
            float h = r.width / spriteAspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        } else {
            float w = r.height * spriteAspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        }
    }
    const Color& c = GetColor();
    switch (_type) {
        case ImageType::Simple: SimpleMesh(mesh, r, uv, c); break;
        case ImageType::Sliced: SlicedMesh(mesh, r, uv, c); break;
        case ImageType::Filled: FilledMesh(mesh, r, uv, c); break;
    }
}

void Image::SimpleMesh(UIMesh& mesh, const Rect& r, const Vector4& uv, const Color& c) {
    mesh.AddQuad(r.Min(), r.Max(), {uv.x, uv.y}, {uv.z, uv.w}, c);
}

void Image::SlicedMesh(UIMesh& mesh, const Rect& r, const Vector4& uv, const Color& c) {
    if (!_sprite || _border == Vector4(0.0f)) return SimpleMesh(mesh, r, uv, c);
    const Rect& sr = _sprite->rect();
    // Border sizes in canvas units; squeezed evenly when the rectangle is smaller than both.
    Vector4 b = _border / _pixelsPerUnit;
    // Borders of 20 + 20 in a width of 30 give a factor of 0.75, so each side takes 15 and nothing
    // is left for the middle column. Each axis is squeezed on its own.
    float sx = (b.x + b.z) > r.width && (b.x + b.z) > 0 ? r.width / (b.x + b.z) : 1.0f;
    float sy = (b.y + b.w) > r.height && (b.y + b.w) > 0 ? r.height / (b.y + b.w) : 1.0f;
    b.x *= sx;
    b.z *= sx;
    b.y *= sy;
    b.w *= sy;
    float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    float du = uv.z - uv.x, dv = uv.w - uv.y;
    // UV cuts use the unsqueezed border as a fraction of the sprite: a border of 16 on a width of
    // 64 cuts a quarter of the way in. A squeezed corner therefore still shows its whole piece of
    // the sprite, only smaller.
    float us[4] = {uv.x, uv.x + du * _border.x / sr.width, uv.z - du * _border.z / sr.width, uv.z};
    float vs[4] = {uv.y, uv.y + dv * _border.y / sr.height, uv.w - dv * _border.w / sr.height, uv.w};
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            if (ix == 1 && iy == 1 && !_fillCenter) continue;
            // Drops columns and rows that the borders leave without any size.
            if (xs[ix + 1] - xs[ix] <= 0 || ys[iy + 1] - ys[iy] <= 0) continue;
            mesh.AddQuad({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, {us[ix], vs[iy]}, {us[ix + 1], vs[iy + 1]}, c);
        }
}

void Image::FilledMesh(UIMesh& mesh, const Rect& r, const Vector4& uv, const Color& c) {
    float a = _fillAmount;
    if (a <= 0.0f) return;
    if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
        Rect f = r;
        Vector4 fu = uv;
        if (_fillMethod == FillMethod::Horizontal) {
            // Rectangle and UVs are cut by the same share, so the sprite is revealed rather than
            // squashed. With amount 0.25, origin 1 and a width of 200, the quad is 50 wide, starts
            // 150 in and samples the last quarter of the UV range. An origin other than 1 fills
            // from the left or bottom.
            f.width = r.width * a;
            if (_fillOrigin == 1) f.x = r.x + r.width - f.width;
            float du = (uv.z - uv.x) * a;
            if (_fillOrigin == 1) fu.x = uv.z - du;
            else fu.z = uv.x + du;
        } else {
            f.height = r.height * a;
            if (_fillOrigin == 1) f.y = r.y + r.height - f.height;
            float dv = (uv.w - uv.y) * a;
            if (_fillOrigin == 1) fu.y = uv.w - dv;
            else fu.w = uv.y + dv;
        }
        return SimpleMesh(mesh, f, fu, c);
    }
    // A full radial fill is just the whole quad, so the fan below handles only amounts strictly
    // between 0 and 1.
    if (a >= 1.0f) return SimpleMesh(mesh, r, uv, c);
    // Radial: a fan from the centre, with angles measured in the unit square so that a
    // quarter fill covers a quarter of the rectangle whatever its shape.
    static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    // Clamped because SetFillOrigin stores whatever it is given, and this indexes a table of four.
    float start = kOriginAngle[std::clamp(_fillOrigin, 0, 3)];
    float sweep = 360.0f * a * (_fillClockwise ? -1.0f : 1.0f);
    auto squarePoint = [](float deg) {
        float rad = deg * Mathf::Deg2Rad;
        float cx = std::cos(rad), cy = std::sin(rad);
        // Dividing by the larger component pushes the point from the circle out to the square's
        // edge; at 45 degrees both components become 1, the corner itself.
        float m = std::max(std::fabs(cx), std::fabs(cy));
        return Vector2(cx / m, cy / m);  // on the square [-1, 1]^2
    };
    auto toMesh = [&](Vector2 sq) {
        Vector2 t = (sq + Vector2(1.0f)) * 0.5f;
        Vector2 p(r.x + r.width * t.x, r.y + r.height * t.y);
        Vector2 u(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
        return std::pair(p, u);
    };
    std::vector<float> angles{start};
    // Square corners lie at 45 + 90k degrees; include those strictly inside the sweep.
    float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    std::vector<float> corners;
    for (int k = -4; k <= 8; ++k) {
        float ca = 45.0f + 90.0f * float(k);
        if (ca > lo && ca < hi) corners.push_back(ca);
    }
    // Corners were gathered in rising order, but a clockwise sweep runs downwards, and the fan
    // needs its rim points in sweep order. A quarter fill from origin 0 visits -90, -135 and -180
    // degrees: bottom middle, bottom-left corner, left middle, giving two triangles.
    if (sweep < 0) std::reverse(corners.begin(), corners.end());
    angles.insert(angles.end(), corners.begin(), corners.end());
    angles.push_back(start + sweep);
    auto [cp, cu] = toMesh({0.0f, 0.0f});
    uint32_t centre = mesh.AddVertex(cp, cu, c);
    uint32_t prev = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        auto [p, u] = toMesh(squarePoint(angles[i]));
        uint32_t idx = mesh.AddVertex(p, u, c);
        if (i > 0) mesh.AddTriangle(centre, prev, idx);
        prev = idx;
    }
}

}  // namespace engine::ui
