/*
 * Builds, caches and hit-tests the mesh of one canvas element. Colour setters and OnEnable only
 * mark the mesh dirty; the rebuild waits until GetMesh is called, which also compares the current
 * rectangle with the one last built for and asks MeshStale. PopulateMesh here adds one coloured
 * quad and is the hook that derived classes replace. Hit tests go through ScreenPointToLocal into
 * the same pivot-based space.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void Graphic::SetColor(const Color& color) {
    if (_color == color) return;
    _color = color;
    _meshDirty = true;
}

void Graphic::SetAlpha(float alpha) {
    Color c = _color;
    c.a = alpha;
    SetColor(c);
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::GetCanvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

void Graphic::PopulateMesh(UIMesh& mesh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->RectInSelf();
    mesh.AddQuad(r.Min(), r.Max(), {0, 0}, {1, 1}, _color);
}

const UIMesh& Graphic::GetMesh() {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->RectInSelf() : Rect{};
    if (_meshDirty || !(r == _meshRect) || MeshStale()) {
        _meshRect = r;
        // Cleared before PopulateMesh runs, so a SetVerticesDirty made while populating survives
        // and forces a rebuild on the next call.
        _meshDirty = false;
        _mesh.Clear();
        PopulateMesh(_mesh);
        if (MeshStale()) {  // e.g. the glyph atlas was rebuilt half-way
            _mesh.Clear();
            PopulateMesh(_mesh);
        }
    }
    return _mesh;
}

bool ScreenPointToLocal(const RectTransform* rt, Vector2 screenPoint, Vector2& local) {
    // Screen-space canvases: world units are screen pixels, so the world-to-local matrix
    // maps the point straight in (the element's plane is z = 0 locally).
    Matrix4 inv = rt->WorldToLocalMatrix();
    Vector4 origin = inv * Vector4(screenPoint, 0.0f, 1.0f);
    Vector4 dir = inv * Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    // The view direction lies in the element's plane, so dividing by dir.z would blow up. The
    // point counts only if it is already on the plane.
    if (std::fabs(dir.z) < 1e-6f) {
        if (std::fabs(origin.z) > 1e-4f) return false;
        local = {origin.x, origin.y};
        return true;
    }
    // Slides along the view direction until local z is 0: origin.z = 2 with dir.z = -1 gives t =
    // 2.
    float t = -origin.z / dir.z;
    local = {origin.x + dir.x * t, origin.y + dir.y * t};
    return true;
}

bool Graphic::IsRaycastLocationValid(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Vector2 local;
    if (!ScreenPointToLocal(rt, screenPoint, local)) return false;
    return rt->RectInSelf().Contains(local);
}

}  // namespace engine::ui
