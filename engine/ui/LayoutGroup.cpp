/*
 * Measures and places the children of layout groups, one axis at a time. RunLayout makes two
 * passes per axis over the active tree: CalculateTree goes bottom-up and stores each enabled
 * group's totals in _sizes, then ApplyTree goes top-down, letting fitters resize an element before
 * its group divides that size among the children. GetLayoutSizes links the two, since a parent
 * reads a nested group's stored totals through it. Stored totals are valid only after the
 * calculate pass for the same axis.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UINodeCache.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// Filters out components that are null, being destroyed or not active and enabled, so callers can
// treat these as absent.
template <typename T>
T* On(T* c) {
    return c && !c->IsDestroyPending() && c->IsActiveAndEnabled() ? c : nullptr;
}
bool Ignored(RectTransform* rt) {
    auto* le = On(NodeOf(rt->gameObject()).layoutElement);
    return le && le->IgnoreLayout;
}
}  // namespace

// A layout group on the element outranks its graphics, and among graphics the first that reports a
// size of 0 or more decides. For a group this only reads what CalculateSizes stored, so that must
// have run for the axis.
LayoutSizes GetLayoutSizes(RectTransform* rt, int axis) {
    LayoutSizes s;
    const UINode& node = NodeOf(rt->gameObject());
    if (auto* group = On(node.layoutGroup)) {
        s = group->Sizes(axis);
    } else {
        for (auto* g : node.graphics) {
            if (!On(g)) continue;
            float p = axis == 0 ? g->PreferredWidth() : g->PreferredHeight();
            if (p >= 0) {
                s.preferred = std::max(s.preferred, p);
                break;
            }
        }
    }
    // Values set on the LayoutElement replace the measured ones one by one; negative fields leave
    // them alone. So 0 is a real setting, for example to cancel a preferred size.
    if (auto* le = On(node.layoutElement)) {
        float mn = axis == 0 ? le->MinWidth : le->MinHeight;
        float pr = axis == 0 ? le->PreferredWidth : le->PreferredHeight;
        float fl = axis == 0 ? le->FlexibleWidth : le->FlexibleHeight;
        if (mn >= 0) s.min = mn;
        if (pr >= 0) s.preferred = pr;
        if (fl >= 0) s.flexible = fl;
    }
    // Keeps preferred at or above min, which the interpolation and clamping in SetChildren build
    // on: a min of 50 over content of 30 gives a preferred size of 50.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->Children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (rt && rt->gameObject()->ActiveSelf() && !Ignored(rt)) out.push_back(rt);
    }
    // Only the order flips. Placement still starts at the left or top, now with the last child
    // first.
    if (_reverse) std::reverse(out.begin(), out.end());
    return out;
}

// Sizes add up along the main axis, while across it the largest child decides. Three children
// preferring 100 each, with padding 10 + 10 and spacing 5, make a horizontal group prefer 20 + 300
// + 10 = 330 in width. An empty group reports its padding alone.
void LayoutGroup::CalculateSizes(int axis) {
    auto children = LayoutChildren();
    const bool main = axis == MainAxis();
    float pad = axis == 0 ? _padding.left + _padding.right : _padding.top + _padding.bottom;
    LayoutSizes total{pad, pad, 0.0f};
    for (RectTransform* c : children) {
        LayoutSizes cs;
        if (ControlSize(axis)) {
            cs = GetLayoutSizes(c, axis);
        } else {
            // A child whose size the group does not control counts with its current size as both
            // min and preferred, so it can neither shrink nor grow.
            float size = c->RectInSelf().Size()[axis];
            cs = {size, size, 0.0f};
        }
        if (ForceExpand(axis)) cs.flexible = std::max(cs.flexible, 1.0f);
        if (main) {
            total.min += cs.min;
            total.preferred += cs.preferred;
            total.flexible += cs.flexible;
        } else {
            total.min = std::max(total.min, cs.min + pad);
            total.preferred = std::max(total.preferred, cs.preferred + pad);
            total.flexible = std::max(total.flexible, cs.flexible);
        }
    }
    if (main && children.size() > 1) {
        float gaps = _spacing * float(children.size() - 1);
        total.min += gaps;
        total.preferred += gaps;
    }
    _sizes[axis] = total;
}

void LayoutGroup::SetChildren(int axis) {
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (!self) return;
    auto children = LayoutChildren();
    if (children.empty()) return;
    const bool main = axis == MainAxis();
    Rect r = self->RectInSelf();
    float size = r.Size()[axis];
    float padStart = axis == 0 ? _padding.left : _padding.top;
    float padEnd = axis == 0 ? _padding.right : _padding.bottom;
    float inner = size - padStart - padEnd;
    // Alignment along this axis: 0 = start (left/top), 0.5 = middle, 1 = end.
    int a = int(_alignment);
    // The anchor's number is read as row * 3 + column: 5 gives column 2, so 1.0 (right), and row
    // 1, so 0.5 (middle).
    float align = axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;

    auto place = [&](RectTransform* c, float pos, float childSize) { PlaceChild(c, axis, pos, childSize); };
    auto childSizes = [&](RectTransform* c) {
        if (ControlSize(axis)) return GetLayoutSizes(c, axis);
        float s = c->RectInSelf().Size()[axis];
        return LayoutSizes{s, s, 0.0f};
    };

    if (!main) {
        for (RectTransform* c : children) {
            LayoutSizes cs = childSizes(c);
            if (ForceExpand(axis)) cs.flexible = std::max(cs.flexible, 1.0f);
            float s = cs.preferred;
            if (ControlSize(axis)) {
                // A flexible child takes the full inner size, others keep their preferred size
                // within limits. The upper limit is raised to cs.min because std::clamp needs its
                // bounds in order, and the room may be smaller than the minimum.
                s = cs.flexible > 0 ? std::max(inner, cs.min) : std::clamp(cs.preferred, cs.min, std::max(inner, cs.min));
            }
            place(c, padStart + (inner - s) * align, s);
        }
        return;
    }

    const LayoutSizes& total = _sizes[axis];
    float pad = padStart + padEnd;
    // Padding is taken out but the gaps between children stay in, so both compare directly with
    // inner.
    float minT = total.min - pad, prefT = total.preferred - pad;
    // Between min and preferred when short of room; preferred plus a share of the rest by
    // flexibility when there is more.
    float minToPref = 0.0f, extraPerFlex = 0.0f;
    // Two children with min 20 and preferred 100, spacing 10 and 130 units of room: minT is 50 and
    // prefT 210, so the factor is 80 / 160 = 0.5 and each child gets 60. The prefT > minT test
    // also keeps the divisor from being zero.
    if (inner < prefT && prefT > minT) minToPref = std::clamp((inner - minT) / (prefT - minT), 0.0f, 1.0f);
    else minToPref = 1.0f;
    // With 310 units of room and the same two children at flexibility 1 each, the spare 100 is
    // split into 50 apiece, making both 150 wide.
    if (inner > prefT && total.flexible > 0) extraPerFlex = (inner - prefT) / total.flexible;
    float used = 0.0f;
    std::vector<float> sizes;
    for (RectTransform* c : children) {
        LayoutSizes cs = childSizes(c);
        // Must match the adjustment in CalculateSizes, or the shares would not add up to
        // total.flexible.
        if (ForceExpand(axis)) cs.flexible = std::max(cs.flexible, 1.0f);
        float s = cs.min + (cs.preferred - cs.min) * minToPref;
        if (ControlSize(axis)) s += extraPerFlex * cs.flexible;
        sizes.push_back(s);
        used += s;
    }
    used += _spacing * float(children.size() - 1);
    float spacing = _spacing;
    float pos = padStart;
    if (!ControlSize(axis) && ForceExpand(axis) && children.size() > 0 && inner > used) {
        // Not resizing but expanding: the free room goes between and around the children.
        float extra = (inner - used) / float(children.size());
        pos += extra * 0.5f;
        spacing += extra;
    } else if (inner > used) {
        pos += (inner - used) * align;
    }
    for (size_t i = 0; i < children.size(); ++i) {
        place(children[i], pos, sizes[i]);
        pos += sizes[i] + spacing;
    }
}

void LayoutGroup::PlaceChild(RectTransform* c, int axis, float pos, float childSize) {
    // Children are anchored to the top-left corner; pos runs from the left (x) or top (y).
    Vector2 amin = c->AnchorMin(), amax = c->AnchorMax();
    // Both anchors meet at one edge on this axis, so the size delta set below serves as the
    // child's size. The other axis keeps its values.
    amin[axis] = amax[axis] = axis == 0 ? 0.0f : 1.0f;
    if (c->AnchorMin() != amin) c->SetAnchorMin(amin);
    if (c->AnchorMax() != amax) c->SetAnchorMax(amax);
    Vector2 sd = c->SizeDelta();
    sd[axis] = childSize;
    if (c->SizeDelta() != sd) c->SetSizeDelta(sd);
    Vector2 ap = c->AnchoredPosition();
    Vector2 pivot = c->Pivot();
    // The anchored position refers to the pivot, and y grows upwards while pos grows downwards.
    // For y, pos 30, size 40 and pivot 0.5 give -30 - 20 = -50.
    ap[axis] = axis == 0 ? pos + childSize * pivot.x : -pos - childSize * (1.0f - pivot.y);
    // Like the setters above, called only on a change, so a child already in place is not touched.
    if (c->AnchoredPosition() != ap) c->SetAnchoredPosition(ap);
}

// ---- grid ------------------------------------------------------------------------------

int GridLayoutGroup::ColumnCount(int n, float width) const {
    if (n <= 0) return 1;
    switch (_constraint) {
        case GridConstraint::FixedColumnCount: return std::max(1, _constraintCount);
        // Rounds up so that the children fit the wanted rows: 7 children in 3 rows need (7 + 2) /
        // 3 = 3 columns.
        case GridConstraint::FixedRowCount: return std::max(1, (n + _constraintCount - 1) / std::max(1, _constraintCount));
        case GridConstraint::Flexible: break;
    }
    float inner = width - Padding().left - Padding().right;
    // One spacing is added to the room because the last column has none after it: 320 units with
    // cells of 100 and spacing 10 give 330 / 110 = 3. The small constant keeps a rounding error
    // from losing a column that fits exactly.
    int fit = int(std::floor((inner + _cellSpacing.x + 0.001f) / (_cellSize.x + _cellSpacing.x)));
    return std::clamp(fit, 1, n);
}

void GridLayoutGroup::CalculateSizes(int axis) {
    int n = int(LayoutChildren().size());
    const RectOffset& p = Padding();
    auto* self = dynamic_cast<RectTransform*>(transform());
    float width = self ? self->RectInSelf().width : 0.0f;
    LayoutSizes s;
    if (axis == 0) {
        int minCols = _constraint == GridConstraint::Flexible ? 1 : ColumnCount(n, width);
        // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children
        // ask for 4 columns. A fixed constraint makes min and preferred the same.
        int prefCols = _constraint == GridConstraint::Flexible ? std::max(1, int(std::ceil(std::sqrt(float(n))))) : minCols;
        auto widthOf = [&](int cols) { return p.left + p.right + float(cols) * _cellSize.x + float(cols - 1) * _cellSpacing.x; };
        s.min = widthOf(minCols);
        s.preferred = widthOf(prefCols);
    } else {
        // Height depends on how many columns fit the current width, which is why the width pass
        // has to be applied first. Ten children in 4 columns take (10 + 3) / 4 = 3 rows; an empty
        // grid still reports one.
        int cols = ColumnCount(n, width);
        int rows = std::max(1, (n + cols - 1) / cols);
        s.min = s.preferred = p.top + p.bottom + float(rows) * _cellSize.y + float(rows - 1) * _cellSpacing.y;
    }
    _sizes[axis] = s;
}

void GridLayoutGroup::SetChildren(int axis) {
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (!self) return;
    auto children = LayoutChildren();
    int n = int(children.size());
    if (n == 0) return;
    Rect r = self->RectInSelf();
    int cols = ColumnCount(n, r.width);
    int rows = (n + cols - 1) / cols;
    const RectOffset& p = Padding();
    int a = int(ChildAlignment());
    // Free room goes to the side the alignment names.
    float usedW = float(cols) * _cellSize.x + float(cols - 1) * _cellSpacing.x;
    float usedH = float(rows) * _cellSize.y + float(rows - 1) * _cellSpacing.y;
    // With 400 units of room and 320 used, a centred grid starts 80 * 0.5 = 40 further in.
    float startX = p.left + (r.width - p.left - p.right - usedW) * float(a % 3) * 0.5f;
    float startY = p.top + (r.height - p.top - p.bottom - usedH) * float(a / 3) * 0.5f;
    for (int i = 0; i < n; ++i) {
        // Row by row: with 3 columns, child 5 lands in column 2 of row 1.
        int col = i % cols, row = i / cols;
        if (axis == 0) PlaceChild(children[size_t(i)], 0, startX + float(col) * (_cellSize.x + _cellSpacing.x), _cellSize.x);
        else PlaceChild(children[size_t(i)], 1, startY + float(row) * (_cellSize.y + _cellSpacing.y), _cellSize.y);
    }
}

// ---- the layout pass -------------------------------------------------------------------

namespace {
// Children come before their parent, because a group's totals include those of the groups nested
// in it.
void CalculateTree(RectTransform* rt, int axis) {
    for (Transform* t : rt->Children())
        if (auto* c = dynamic_cast<RectTransform*>(t); c && c->gameObject()->ActiveSelf()) CalculateTree(c, axis);
    if (auto* g = On(NodeOf(rt->gameObject()).layoutGroup)) g->CalculateSizes(axis);
}

// Parents come before their children, because a nested group can divide its room only once its own
// size is settled.
void ApplyTree(RectTransform* rt, int axis) {
    const UINode& node = NodeOf(rt->gameObject());
    if (auto* fitter = On(node.fitter)) {
        FitMode mode = axis == 0 ? fitter->HorizontalFit : fitter->VerticalFit;
        if (mode != FitMode::Unconstrained) {
            LayoutSizes s = GetLayoutSizes(rt, axis);
            float size = mode == FitMode::MinSize ? s.min : s.preferred;
            // The tolerance keeps tiny rounding differences from resizing the element on each run.
            if (std::fabs(rt->RectInSelf().Size()[axis] - size) > 0.001f) rt->SetSizeWithCurrentAnchors(axis, size);
        }
    }
    if (auto* g = On(node.layoutGroup)) g->SetChildren(axis);
    for (Transform* t : rt->Children())
        if (auto* c = dynamic_cast<RectTransform*>(t); c && c->gameObject()->ActiveSelf()) ApplyTree(c, axis);
}

// Stops at the first layout component found, so a tree without any is spared both passes.
bool HasLayoutComponents(RectTransform* rt) {
    if (NodeOf(rt->gameObject()).HasLayout()) return true;
    for (Transform* t : rt->Children())
        if (auto* c = dynamic_cast<RectTransform*>(t); c && c->gameObject()->ActiveSelf() && HasLayoutComponents(c))
            return true;
    return false;
}
}  // namespace

void RunLayout(RectTransform* root) {
    if (!root || !root->gameObject()->ActiveInHierarchy()) return;
    if (!HasLayoutComponents(root)) return;
    // Widths first so that wrapped text knows its width when heights are asked.
    for (int axis = 0; axis < 2; ++axis) {
        // Fills the totals for this axis before ApplyTree reads them; the other way round,
        // children would be placed from the previous run's numbers.
        CalculateTree(root, axis);
        ApplyTree(root, axis);
    }
}

}  // namespace engine::ui
