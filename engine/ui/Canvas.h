#pragma once
// A canvas: the root of a user-interface tree. Screen-space canvases cover the screen and are
// laid out in reference units (1280x720 by default) scaled to the screen by blending between
// matching width and matching height; their world units are screen pixels. World-space canvases
// sit in the scene like any object and are seen through a camera.
//
// Every frame the canvases lay themselves out (layout groups, size fitters) before pointer
// events are processed and before drawing; ForceUpdateCanvases does the same at once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIMesh.h"

#include <vector>

namespace engine {
class Camera;
}

namespace engine::ui {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    friend void RegisterTypes();
    const char* TypeName() const override { return "Canvas"; }

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }

    /// Draw order between canvases: higher is drawn later (in front) and is hit first.
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    ScaleMode GetScaleMode() const { return _scaleMode; }
    void SetScaleMode(ScaleMode mode) { _scaleMode = mode; }
    const Vector2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 size) { _referenceResolution = size; }
    /// 0 = scale by width, 1 = scale by height, between: blended in log space.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = match; }
    /// Factor for ConstantPixelSize.
    void SetConstantScaleFactor(float factor) { _constantScale = factor; }

    /// Screen pixels per canvas unit (screen-space canvases; 1 for world space).
    float ScaleFactor() const;
    /// The scale factor for a screen size, under this canvas's settings.
    float ScaleFactorFor(Vector2 screenSize) const;

    /// Camera of a world-space canvas (pointer rays go through it).
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);

    /// True for a canvas with no canvas above it.
    bool IsRootCanvas() const;

    /// Lays out this canvas now: root rectangle, fitters, layout groups.
    void UpdateLayout();

    /// A graphic with what its ancestors impose on it (groups, masks).
    struct Entry {
        Graphic* graphic = nullptr;
        float alpha = 1.0f;          ///< product of the canvas groups above
        bool blocksRaycasts = true;  ///< no group above lets pointers through
        bool clipped = false;
        Rect clip;                   ///< screen pixels, when clipped
    };
    /// Active graphics in draw order (back to front), gathered now; raw pointers valid for the
    /// current call only.
    const std::vector<Entry>& CollectEntries();

    /// Appends this canvas's geometry (screen-space canvases) to a draw list.
    void BuildDrawList(DrawList2D& out);

    /// Every enabled root canvas, sorted by sort order (stable by enable order).
    static std::vector<Canvas*> ActiveRootCanvases();
    /// The same into `out` (cleared first), which keeps its storage from call to call.
    static void CollectActiveRootCanvases(std::vector<Canvas*>& out);
    /// Lays out every enabled canvas now.
    static void ForceUpdateCanvases();
    /// Submits every screen-space canvas, back to front (the render phase does this).
    static void BuildFrameDrawList(DrawList2D& out);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Collect(Transform* t, float alpha, bool blocks, bool clipped, const Rect& clip);

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    ScaleMode _scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{1280.0f, 720.0f};
    float _match = 0.5f;
    float _constantScale = 1.0f;
    int _sortOrder = 0;
    Ref<Camera> _worldCamera;
    uint64_t _enableSerial = 0;
    std::vector<Entry> _entries;
    std::vector<Vertex2D> _scratch;
};

}  // namespace engine::ui
