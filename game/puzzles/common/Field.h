#pragma once
// Cells and fields that grid-based games derive from. The first type parameter of a field is
// its cell type, the second the piece type. Cell positions and layout numbers are authored;
// at run time the games use the cell array, each cell's Index, GridPos, Shifted and Item.
// Concrete cells and fields register their fields with DescribeFields (FieldTypes.h).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace Puzzles::Common {

class ICell {
public:
    virtual ~ICell() = default;
    virtual int32_t Index() const = 0;
};

template <typename TItem>
class ICellT : public virtual ICell {
public:
    virtual TItem* Item() const = 0;
    virtual void SetItem(TItem* item) = 0;
};

/// A piece that sits in a cell.
template <typename TCell>
class ICellItem {
public:
    virtual ~ICellItem() = default;
    virtual TCell* ParentCell() const = 0;
    virtual void SetParentCell(TCell* cell) = 0;
};

template <typename TItem>
class Cell : public engine::Component, public ICellT<TItem> {
public:
    int32_t Index() const override { return _index; }
    void SetIndexForAuthoring(int32_t index) { _index = index; }
    TItem* Item() const override { return _item.Get(); }
    void SetItem(TItem* item) override { _item.Reset(item); }

protected:
    int32_t _index = 0;
    engine::Ref<TItem> _item;
};

template <typename TItem>
class GridCell : public Cell<TItem> {
public:
    /// Column, row.
    glm::ivec2 GridPos() const { return _gridPos; }

protected:
    glm::ivec2 _gridPos{0, 0};
};

template <typename TItem>
class HexCell : public GridCell<TItem> {
public:
    bool Shifted() const { return _shifted; }

protected:
    bool _shifted = false;
};

template <typename TCell, typename TItem>
class Field : public engine::Component {
public:
    const std::vector<engine::Ref<TCell>>& Cells() const { return _cells; }
    std::vector<engine::Ref<TCell>>& MutableCells() { return _cells; }
    int CellCount() const { return static_cast<int>(_cells.size()); }
    TCell* CellAt(int index) const {
        return index >= 0 && index < CellCount() ? _cells[static_cast<size_t>(index)].Get() : nullptr;
    }

protected:
    std::vector<engine::Ref<TCell>> _cells;
};

template <typename TCell, typename TItem>
class GridField : public Field<TCell, TItem> {
public:
    int32_t Columns() const { return _fixedColumns > 0 ? _fixedColumns : _columns; }
    void SetColumns(int32_t value) { _fixedColumns = value; }

protected:
    int32_t _cellWidth = 100, _cellHeight = 100;
    int32_t _spaceX = 0, _spaceY = 0, _offsetX = 0, _offsetY = 0;
    int32_t _fixedColumns = 0, _columns = 0;
};

template <typename TCell, typename TItem>
class HexField : public Field<TCell, TItem> {
public:
    int32_t Columns() const { return _fixedColumns > 0 ? _fixedColumns : _columns; }
    void SetColumns(int32_t value) { _fixedColumns = value; }

protected:
    bool _firstLineShift = false;
    int32_t _cellWidth = 100, _cellHeight = 100;
    int32_t _spaceX = 0, _spaceY = 0, _offsetX = 0, _offsetY = 0;
    int32_t _fixedColumns = 0, _columns = 0, _zColumns = 0;
};

}  // namespace Puzzles::Common
