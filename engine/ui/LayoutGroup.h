#pragma once
// Layout components: a horizontal or vertical row of children with padding, spacing, child
// alignment and control/force-expand of the children's sizes; LayoutElement to give an element
// its own min/preferred/flexible sizes; ContentSizeFitter to size an element to its content.
#include "engine/core/Component.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace engine::ui {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    friend void RegisterTypes();
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(const RectOffset& p) { _padding = p; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float s) { _spacing = s; }
    TextAnchor ChildAlignment() const { return _alignment; }
    void SetChildAlignment(TextAnchor a) { _alignment = a; }
    bool ChildControlWidth() const { return _childControlWidth; }
    bool ChildControlHeight() const { return _childControlHeight; }
    void SetChildControlWidth(bool v) { _childControlWidth = v; }
    void SetChildControlHeight(bool v) { _childControlHeight = v; }
    bool ChildForceExpandWidth() const { return _childForceExpandWidth; }
    bool ChildForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandWidth(bool v) { _childForceExpandWidth = v; }
    void SetChildForceExpandHeight(bool v) { _childForceExpandHeight = v; }
    bool ReverseArrangement() const { return _reverse; }
    void SetReverseArrangement(bool v) { _reverse = v; }

    /// Main axis: 0 for a horizontal group, 1 for a vertical one.
    virtual int MainAxis() const = 0;

    // The layout pass
    virtual void CalculateSizes(int axis);
    const LayoutSizes& Sizes(int axis) const { return _sizes[axis]; }
    virtual void SetChildren(int axis);

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    /// Places a child along one axis: `pos` from the left (x) or top (y) edge, anchored there.
    static void PlaceChild(RectTransform* child, int axis, float pos, float size);
    LayoutSizes _sizes[2];

private:
    RectOffset _padding;
    float _spacing = 0.0f;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool ControlSize(int axis) const { return axis == 0 ? _childControlWidth : _childControlHeight; }
    bool ForceExpand(int axis) const { return axis == 0 ? _childForceExpandWidth : _childForceExpandHeight; }
    bool _childControlWidth = true;
    bool _childControlHeight = true;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    bool _reverse = false;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    const char* TypeName() const override { return "HorizontalLayoutGroup"; }
    int MainAxis() const override { return 0; }
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    const char* TypeName() const override { return "VerticalLayoutGroup"; }
    int MainAxis() const override { return 1; }
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

/// Children in a grid of equal cells, filled row by row from the upper left; as many columns as
/// fit (or a fixed number of columns or rows). Uses the group's padding and child alignment.
class GridLayoutGroup : public LayoutGroup {
public:
    friend void RegisterTypes();
    const char* TypeName() const override { return "GridLayoutGroup"; }
    int MainAxis() const override { return 0; }

    const Vector2& CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 v) { _cellSize = v; }
    const Vector2& CellSpacing() const { return _cellSpacing; }
    void SetCellSpacing(Vector2 v) { _cellSpacing = v; }
    GridConstraint Constraint() const { return _constraint; }
    void SetConstraint(GridConstraint c) { _constraint = c; }
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int n) { _constraintCount = n > 0 ? n : 1; }

    /// Columns used for `childCount` children in a row of `width` units.
    int ColumnCount(int childCount, float width) const;

    void CalculateSizes(int axis) override;
    void SetChildren(int axis) override;

private:
    Vector2 _cellSize{100.0f, 100.0f};
    Vector2 _cellSpacing{0.0f};
    GridConstraint _constraint = GridConstraint::Flexible;
    int _constraintCount = 2;
};

/// Sizes an element reports to a layout group, overriding what its content says (-1 = not set).
class LayoutElement : public Component {
public:
    const char* TypeName() const override { return "LayoutElement"; }
    bool IgnoreLayout = false;
    float MinWidth = -1, MinHeight = -1;
    float PreferredWidth = -1, PreferredHeight = -1;
    float FlexibleWidth = -1, FlexibleHeight = -1;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component {
public:
    const char* TypeName() const override { return "ContentSizeFitter"; }
    FitMode HorizontalFit = FitMode::Unconstrained;
    FitMode VerticalFit = FitMode::Unconstrained;
};

}  // namespace engine::ui
