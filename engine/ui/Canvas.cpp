/*
 * Turns trees of UI objects into screen triangles and runs their layout. Enabled canvases sit in
 * one registry; the static frame calls filter it down to active roots, sort those, and then either
 * lay each one out or append its geometry. Geometry starts with a walk of the transform tree that
 * carries alpha, raycast blocking and the clip rectangle down to each graphic. BuildDrawList then
 * takes the resulting entries to screen pixels. Drawing reads world matrices, so layout has to
 * come first for a frame to show current positions.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/FontLibrary.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/StableSort.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UINodeCache.h"
#include "engine/ui/UISystems.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}
// Raised before use, so the first canvas gets 1. A canvas that is disabled and enabled again takes
// a new serial and from then on draws after its equals in sort order.
uint64_t g_serial = 0;
// Runs from both OnDisable and OnDestroy; removing a canvas that is already gone changes nothing.
void Unregister(Canvas* c) {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

void Canvas::OnEnable() {
    EnsureSystems();
    auto& list = Registry();
    // The check keeps each canvas in the list once and leaves the serial alone if it is already
    // there.
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        _enableSerial = ++g_serial;
        list.push_back(this);
    }
}
void Canvas::OnDisable() { Unregister(this); }
void Canvas::OnDestroy() { Unregister(this); }

Camera* Canvas::WorldCamera() const { return _worldCamera.Get(); }
void Canvas::SetWorldCamera(Camera* camera) { _worldCamera.Reset(camera); }

float Canvas::ScaleFactorFor(Vector2 screen) const {
    if (_renderMode == RenderMode::WorldSpace) return 1.0f;
    if (_scaleMode == ScaleMode::ConstantPixelSize) return _constantScale;
    // The logarithms below need positive ratios, so a screen of zero size falls back to 1.
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    // Blending in log space makes the factor for a screen twice as wide and half as tall the
    // same as for the reference at match 0.5.
    float logW = std::log2(screen.x / _referenceResolution.x);
    float logH = std::log2(screen.y / _referenceResolution.y);
    float m = Mathf::Clamp01(_match);
    // With a 1280x720 reference, a 2560x720 screen gives logW 1 and logH 0; match 0.5 yields
    // 2^0.5, about 1.41, while match 0 yields 2 and match 1 yields 1.
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor({float(Screen::width()), float(Screen::height())});
}

// Starts at the parent and climbs to the top. A disabled canvas above does not count, so switching
// off an outer canvas can make an inner one a root.
bool Canvas::IsRootCanvas() const {
    Transform* t = transform() ? transform()->Parent() : nullptr;
    for (; t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->Enabled()) return false;
    return true;
}

// Only a root overlay has its rectangle forced to the screen. Nested and world-space canvases keep
// the rectangle they were given and just run their layout.
void Canvas::UpdateLayout() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    if (_renderMode == RenderMode::ScreenSpaceOverlay && IsRootCanvas()) {
        // The root rectangle covers the screen: centred on it, scaled so one canvas unit is
        // ScaleFactor pixels; world units are then screen pixels.
        Vector2 screen(float(Screen::width()), float(Screen::height()));
        float s = ScaleFactorFor(screen);
        // A 1920x1080 screen at scale 1.5 gives a rectangle of 1280x720 units, which the local
        // scale below brings back to 1920x1080 pixels.
        Vector2 size = screen / s;
        // Each value is written only when it differs, so with an unchanged screen no setter runs
        // here.
        if (rt->AnchorMin() != Vector2(0.0f)) rt->SetAnchorMin(Vector2(0.0f));
        if (rt->AnchorMax() != Vector2(0.0f)) rt->SetAnchorMax(Vector2(0.0f));
        if (rt->Pivot() != Vector2(0.5f)) rt->SetPivot(Vector2(0.5f));
        if (rt->ParentSize() != Vector2(0.0f)) rt->SetRootSize(Vector2(0.0f));
        if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
        if (rt->AnchoredPosition() != screen * 0.5f) rt->SetAnchoredPosition(screen * 0.5f);
        if (rt->LocalScale() != Vector3(s, s, 1.0f)) rt->SetLocalScale(Vector3(s, s, 1.0f));
        if (rt->LocalRotation() != Quaternion(1, 0, 0, 0)) rt->SetLocalRotation(Quaternion(1, 0, 0, 0));
    }
    RunLayout(rt);
}

// Visits depth first, an object's own graphics before its children, so children draw in front of
// parents and later siblings in front of earlier ones. The inherited values are passed by copy, so
// a group or mask affects its own subtree and not its siblings. An inactive object cuts off
// everything below it.
void Canvas::Collect(Transform* t, float alpha, bool blocks, bool clipped, const Rect& clip) {
    GameObject* go = t->gameObject();
    if (!go->ActiveSelf()) return;
    const UINode& node = NodeOf(go);
    for (CanvasGroup* g : node.groups) {
        if (!g->Enabled() || g->IsDestroyPending()) continue;
        // Such a group replaces the inherited values: under a parent at 0.5, a group at 0.8 gives
        // 0.8 rather than 0.4.
        if (g->IgnoreParentGroups()) {
            alpha = g->Alpha();
            blocks = g->BlocksRaycasts();
        } else {
            alpha *= g->Alpha();
            blocks = blocks && g->BlocksRaycasts();
        }
    }
    // These entries take the inherited clip; a mask on this same object applies to its children
    // only.
    for (Graphic* g : node.graphics)
        if (!g->IsDestroyPending() && g->IsActiveAndEnabled()) _entries.push_back({g, alpha, blocks, clipped, clip});
    Rect childClip = clip;
    bool childClipped = clipped;
    if (RectMask2D* m = node.mask; m && !m->IsDestroyPending() && m->IsActiveAndEnabled()) {
        Rect r = m->ScreenRect();
        childClip = childClipped ? Intersect(childClip, r) : r;
        childClipped = true;
    }
    for (Transform* child : t->Children()) Collect(child, alpha, blocks, childClipped, childClip);
}

const std::vector<Canvas::Entry>& Canvas::CollectEntries() {
    _entries.clear();
    if (!gameObject() || !gameObject()->ActiveInHierarchy()) return _entries;
    // Groups above the canvas still apply (a window fading as a whole).
    float alpha = 1.0f;
    bool blocks = true;
    if (Transform* p = transform()->Parent()) {
        // Starts at the parent because Collect applies the groups on the canvas's own object.
        // Starting here would count them twice, turning 0.5 into 0.25.
        alpha = CanvasGroup::EffectiveAlpha(p->gameObject());
        blocks = CanvasGroup::AllowsRaycasts(p->gameObject());
    }
    Collect(transform(), alpha, blocks, false, Rect{});
    return _entries;
}

// The sort key of a camera canvas is lowered by 2^32, more than the whole span of a 32-bit sort
// order. Even order 2147483647 becomes -2147483649, just under the lowest overlay at -2147483648.
void Canvas::BuildDrawList(DrawList2D& out) {
    Camera* cam = nullptr;
    if (_renderMode == RenderMode::WorldSpace) {
        cam = WorldCamera() ? WorldCamera() : Camera::main();
        if (!cam) return;
    }
    // In-scene canvases sort below every screen overlay.
    const int64_t key = int64_t(_sortOrder) - (cam ? (int64_t(1) << 32) : 0);
    for (const Entry& e : CollectEntries()) {
        if (e.alpha <= 0.0f) continue;
        if (e.clipped && (e.clip.width <= 0 || e.clip.height <= 0)) continue;
        Graphic* g = e.graphic;
        const UIMesh& mesh = g->GetMesh();
        if (mesh.Empty()) continue;
        const Matrix4& m = g->transform()->LocalToWorldMatrix();
        Color tint = g->CanvasTint();
        tint.a *= e.alpha;
        // One output vertex per mesh vertex, in the same order, so the mesh's indices can be
        // passed on unchanged.
        _scratch.resize(mesh.vertices.size());
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            const UIVertex& v = mesh.vertices[i];
            Vector4 w = m * Vector4(v.position, 0.0f, 1.0f);
            Vector2 p(w.x, w.y);
            if (cam) {
                Vector3 s = cam->WorldToScreenPoint(Vector3(w));
                p = {s.x, s.y};
            }
            _scratch[i] = {p, v.uv, v.color * tint};
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        if (e.clipped) {
            // Cull what lies wholly outside the mask; the rest is scissored.
            if (maxX < e.clip.x || minX > e.clip.x + e.clip.width || maxY < e.clip.y ||
                minY > e.clip.y + e.clip.height)
                continue;
        }
        out.AddTriangles(g->MainTexture(), _scratch, mesh.indices, key, e.clipped ? &e.clip : nullptr);
    }
}

void Canvas::CollectActiveRootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Registry())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
    // Serials are unique, so equal sort orders still have one fixed order.
    StableSortInPlace(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->_sortOrder != b->_sortOrder) return a->_sortOrder < b->_sortOrder;
        return a->_enableSerial < b->_enableSerial;
    });
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
    std::vector<Canvas*> out;
    CollectActiveRootCanvases(out);
    return out;
}

namespace {
// The root canvases a frame walks, kept from frame to frame. Taken out while in use, so a walk
// started from inside another (a layout that forces the layout) gets a list of its own.
std::vector<Canvas*>& SpareCanvasList() {
    static std::vector<Canvas*> spare;
    return spare;
}
}  // namespace

void Canvas::ForceUpdateCanvases() {
    std::vector<Canvas*> canvases = std::move(SpareCanvasList());
    CollectActiveRootCanvases(canvases);
    for (Canvas* c : canvases) c->UpdateLayout();
    SpareCanvasList() = std::move(canvases);
}

void Canvas::BuildFrameDrawList(DrawList2D& out) {
    std::vector<Canvas*> canvases = std::move(SpareCanvasList());
    CollectActiveRootCanvases(canvases);
    auto build = [&] {
        // World-space canvases first: in-scene labels sit behind every screen overlay.
        for (Canvas* c : canvases)
            if (c->_renderMode == RenderMode::WorldSpace) c->BuildDrawList(out);
        for (Canvas* c : canvases)
            if (c->_renderMode != RenderMode::WorldSpace) c->BuildDrawList(out);
    };
    // A label that grows or refills the glyph atlas leaves the labels listed before it pointing
    // at glyphs that moved: list the frame again rather than show it scrambled.
    const uint64_t atlas = FontLibrary::Get().Generation();
    build();
    if (FontLibrary::Get().Generation() != atlas) {
        // Without the clear, the first pass would stay in the list beside the second. The frame is
        // relisted at most once.
        out.Clear();
        build();
    }
    SpareCanvasList() = std::move(canvases);
}

}  // namespace engine::ui
