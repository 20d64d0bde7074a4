#pragma once
// Base of everything a canvas draws: a colour, a raycast-target flag and a mesh built in the
// element's own rectangle. Derived graphics (Image, Text, game-side line renderers) override
// PopulateMesh and call SetVerticesDirty when what they show changes; a change of the
// rectangle's size is noticed by the canvas on its own.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/UIMesh.h"

#include "engine/render/Texture.h"

#include <memory>

namespace engine::ui {

class Canvas;

class Graphic : public Component {
public:
    friend void RegisterTypes();
    // Room for a quad from the start: a graphic first shown during play (a card's face turned
    // over) draws its first frame without touching the heap.
    Graphic() { _mesh.Reserve(4, 6); }
    const char* TypeName() const override { return "Graphic"; }

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color);
    /// Alpha of the colour (a convenience for fades).
    void SetAlpha(float alpha);

    /// Whether the pointer ray casts can hit this graphic.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    /// Tint the selectable controls apply on top of the colour (normal/highlighted/pressed).
    const Color& CanvasTint() const { return _tint; }
    void SetCanvasTint(const Color& tint) { _tint = tint; }

    RectTransform* rectTransform() const;
    /// The nearest canvas up the hierarchy (nullptr when none).
    Canvas* GetCanvas() const;

    /// The mesh must be rebuilt before the next draw.
    void SetVerticesDirty() { _meshDirty = true; }

    /// Fills `mesh` in the rectangle's own space (origin at the pivot, canvas units).
    virtual void PopulateMesh(UIMesh& mesh);
    /// Texture the mesh samples (nullptr = plain white).
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }

    /// Whether `screenPoint` (screen pixels) hits this graphic; the default tests the rectangle.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const;

    /// True when the cached mesh went stale for a reason the graphic tracks itself.
    virtual bool MeshStale() const { return false; }

    /// The cached mesh, rebuilt when dirty or resized (the canvas calls this).
    const UIMesh& GetMesh();

    /// Preferred size for layout groups and fitters (-1 when the graphic has none).
    virtual float PreferredWidth() { return -1.0f; }
    virtual float PreferredHeight() { return -1.0f; }

protected:
    void OnEnable() override { _meshDirty = true; }

private:
    Color _color{1.0f};
    Color _tint{1.0f};
    bool _raycastTarget = true;
    bool _meshDirty = true;
    Rect _meshRect;
    UIMesh _mesh;
};

/// Maps a screen point to a rectangle's own space (origin at its pivot); false when the
/// element's plane is edge-on.
bool ScreenPointToLocal(const RectTransform* rt, Vector2 screenPoint, Vector2& local);

}  // namespace engine::ui
