#pragma once
// Cells and fields that grid-based games derive from. The first type parameter of a field is
// its cell type, the second the piece type. Cells are found by index or by grid position
// (column, row); a grid cell has the four cells beside it as neighbours, a hex cell six.
// Positions can be authored cell by cell or laid out from the field's columns and spacing.
// Concrete cells and fields register the designer fields with DescribeFields.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <array>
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

    template <typename Reg>
    static void DescribeFields(Reg& cls) {
        cls.Field("_index", &Cell::_index).Field("_item", &Cell::_item);
    }

protected:
    int32_t _index = 0;
    engine::Ref<TItem> _item;
};

template <typename TItem>
class GridCell : public Cell<TItem> {
public:
    /// Column, row.
    glm::ivec2 GridPos() const { return _gridPos; }
    void SetGridPosForLayout(glm::ivec2 pos) { _gridPos = pos; }

    template <typename Reg>
    static void DescribeFields(Reg& cls) {
        Cell<TItem>::DescribeFields(cls);
        cls.Field("_gridPos", &GridCell::_gridPos);
    }

protected:
    glm::ivec2 _gridPos{0, 0};
};

template <typename TItem>
class HexCell : public GridCell<TItem> {
public:
    /// This row sits half a cell to the right of the rows that are not shifted.
    bool Shifted() const { return _shifted; }
    void SetShiftedForLayout(bool shifted) { _shifted = shifted; }

    template <typename Reg>
    static void DescribeFields(Reg& cls) {
        GridCell<TItem>::DescribeFields(cls);
        cls.Field("_shifted", &HexCell::_shifted);
    }

protected:
    bool _shifted = false;
};

/// The cells around a cell, in a fixed order; at most six and no allocation.
template <typename TCell>
class CellNeighbours {
public:
    TCell* const* begin() const { return _cells.data(); }
    TCell* const* end() const { return _cells.data() + _count; }
    int size() const { return _count; }
    bool empty() const { return _count == 0; }
    TCell* operator[](int i) const { return _cells[static_cast<size_t>(i)]; }
    bool Contains(const TCell* cell) const { return std::find(begin(), end(), cell) != end(); }
    void Add(TCell* cell) {
        if (cell && _count < static_cast<int>(_cells.size())) _cells[static_cast<size_t>(_count++)] = cell;
    }

private:
    std::array<TCell*, 6> _cells{};
    int _count = 0;
};

template <typename TCell, typename TItem>
class Field : public engine::Component {
public:
    const std::vector<engine::Ref<TCell>>& Cells() const { return _cells; }
    /// Editing the list makes the next lookup by position index the cells again.
    std::vector<engine::Ref<TCell>>& MutableCells() {
        _lookupValid = false;
        return _cells;
    }
    int CellCount() const { return static_cast<int>(_cells.size()); }
    TCell* CellAt(int index) const {
        return index >= 0 && index < CellCount() ? _cells[static_cast<size_t>(index)].Get() : nullptr;
    }

    template <typename Reg>
    static void DescribeFields(Reg& cls) {
        cls.Field("_cells", &Field::_cells);
    }

protected:
    /// The cell whose GridPos is `pos`, or null (needs a grid cell type).
    TCell* CellAtPos(glm::ivec2 pos) const {
        if (!_lookupValid) BuildLookup();
        if (pos.x < 0 || pos.y < 0 || pos.x >= _lookupSize.x || pos.y >= _lookupSize.y) return nullptr;
        const int at = _lookup[static_cast<size_t>(pos.y * _lookupSize.x + pos.x)];
        return at < 0 ? nullptr : _cells[static_cast<size_t>(at)].Get();
    }
    void InvalidateLookup() { _lookupValid = false; }

    /// Puts a cell at a position in the field's own space (a canvas cell by its anchored position).
    static void Place(TCell* cell, engine::Vector2 p) {
        engine::Transform* t = cell->transform();
        if (t->IsRect()) static_cast<engine::RectTransform*>(t)->SetAnchoredPosition(p);
        else t->SetLocalPosition({p.x, p.y, t->LocalPosition().z});
    }

    std::vector<engine::Ref<TCell>> _cells;

private:
    void BuildLookup() const {
        glm::ivec2 size{0, 0};
        for (const auto& ref : _cells)
            if (const TCell* c = ref.Get(); c && c->GridPos().x >= 0 && c->GridPos().y >= 0)
                size = glm::max(size, c->GridPos() + glm::ivec2(1));
        _lookupSize = size;
        _lookup.assign(static_cast<size_t>(size.x) * static_cast<size_t>(size.y), -1);
        for (size_t i = 0; i < _cells.size(); ++i) {
            const TCell* c = _cells[i].Get();
            if (!c || c->GridPos().x < 0 || c->GridPos().y < 0) continue;
            int& slot = _lookup[static_cast<size_t>(c->GridPos().y * size.x + c->GridPos().x)];
            if (slot >= 0) {
                // Bad authoring: the first cell keeps the position, the second is not found by it.
                engine::Log::Error("{}: cells {} and {} both stand at column {}, row {}", this->gameObject()->Path(), slot,
                                   i, c->GridPos().x, c->GridPos().y);
                continue;
            }
            slot = static_cast<int>(i);
        }
        _lookupValid = true;
    }

    mutable std::vector<int> _lookup;
    mutable glm::ivec2 _lookupSize{0, 0};
    mutable bool _lookupValid = false;
};

/// The layout numbers grid and hex fields share: cell size, spacing, offset and columns.
template <typename TCell, typename TItem>
class LaidOutField : public Field<TCell, TItem> {
public:
    using Field<TCell, TItem>::CellAt;
    int32_t Columns() const { return _fixedColumns > 0 ? _fixedColumns : _columns; }
    void SetColumns(int32_t value) { _fixedColumns = value; }
    TCell* CellAt(glm::ivec2 pos) const { return this->CellAtPos(pos); }

    template <typename Reg>
    static void DescribeFields(Reg& cls) {
        Field<TCell, TItem>::DescribeFields(cls);
        cls.Field("_cellWidth", &LaidOutField::_cellWidth)
            .Field("_cellHeight", &LaidOutField::_cellHeight)
            .Field("_spaceX", &LaidOutField::_spaceX)
            .Field("_spaceY", &LaidOutField::_spaceY)
            .Field("_offsetX", &LaidOutField::_offsetX)
            .Field("_offsetY", &LaidOutField::_offsetY)
            .Field("_fixedColumns", &LaidOutField::_fixedColumns)
            .Field("_columns", &LaidOutField::_columns);
    }

protected:
    int32_t _cellWidth = 100, _cellHeight = 100;
    int32_t _spaceX = 0, _spaceY = 0, _offsetX = 0, _offsetY = 0;
    int32_t _fixedColumns = 0, _columns = 0;
};

/// Cells in rows and columns; a cell's neighbours are the four beside it.
template <typename TCell, typename TItem>
class GridField : public LaidOutField<TCell, TItem> {
    using Base = LaidOutField<TCell, TItem>;

public:
    using Base::CellAt;
    using Base::Columns;
    int32_t Rows() const {
        const int32_t columns = Columns();
        return columns > 0 ? (this->CellCount() + columns - 1) / columns : 0;
    }

    /// Left, right, the row above, the row below; cells off the field are left out.
    CellNeighbours<TCell> Neighbours(const TCell* cell) const {
        CellNeighbours<TCell> out;
        if (!cell) return out;
        const glm::ivec2 p = cell->GridPos();
        out.Add(CellAt(p + glm::ivec2(-1, 0)));
        out.Add(CellAt(p + glm::ivec2(1, 0)));
        out.Add(CellAt(p + glm::ivec2(0, -1)));
        out.Add(CellAt(p + glm::ivec2(0, 1)));
        return out;
    }

    /// Gives the cells, in list order, their column and row (row by row, Columns to a row) and
    /// their place: the first cell's centre at (_offsetX, -_offsetY), columns to the right,
    /// rows downwards, each a cell plus its spacing from the last.
    void Layout() {
        int32_t columns = Columns();
        if (columns <= 0) {
            engine::Log::Error("{}: no columns to lay the cells out in; they go in one row", this->gameObject()->Path());
            columns = std::max(1, this->CellCount());
        }
        for (int i = 0; i < this->CellCount(); ++i) {
            TCell* cell = this->CellAt(i);
            if (!cell) continue;
            const glm::ivec2 pos{i % columns, i / columns};
            cell->SetGridPosForLayout(pos);
            this->Place(cell, {static_cast<float>(this->_offsetX + pos.x * (this->_cellWidth + this->_spaceX)),
                               -static_cast<float>(this->_offsetY + pos.y * (this->_cellHeight + this->_spaceY))});
        }
        this->InvalidateLookup();
    }
};

/// Rows of hexagons, every other row shifted half a cell to the right; a cell's neighbours are
/// the six around it.
template <typename TCell, typename TItem>
class HexField : public LaidOutField<TCell, TItem> {
    using Base = LaidOutField<TCell, TItem>;

public:
    using Base::CellAt;
    using Base::Columns;
    /// Left, right, then the two above and the two below (left one first). A shifted row
    /// touches columns c and c+1 of the rows beside it, a row that is not shifted c−1 and c.
    CellNeighbours<TCell> Neighbours(const TCell* cell) const {
        CellNeighbours<TCell> out;
        if (!cell) return out;
        const glm::ivec2 p = cell->GridPos();
        const int left = cell->Shifted() ? 0 : -1;
        out.Add(CellAt(p + glm::ivec2(-1, 0)));
        out.Add(CellAt(p + glm::ivec2(1, 0)));
        for (int dy : {-1, 1}) {
            out.Add(CellAt(p + glm::ivec2(left, dy)));
            out.Add(CellAt(p + glm::ivec2(left + 1, dy)));
        }
        return out;
    }

    /// Lays the cells out row by row: rows that are shifted (the first one when
    /// _firstLineShift, then every other) hold _zColumns cells when that is set, the others
    /// Columns. Rows overlap by a quarter of a cell, as pointy-topped hexagons do.
    void Layout() {
        int32_t columns = Columns();
        if (columns <= 0) {
            engine::Log::Error("{}: no columns to lay the cells out in; they go in one row", this->gameObject()->Path());
            columns = std::max(1, this->CellCount());
        }
        const float stepX = static_cast<float>(this->_cellWidth + this->_spaceX);
        const float stepY = static_cast<float>(this->_cellHeight) * 0.75f + static_cast<float>(this->_spaceY);
        int row = 0, column = 0;
        for (int i = 0; i < this->CellCount(); ++i) {
            const bool shifted = (row % 2 == 0) == _firstLineShift;
            const int32_t inRow = shifted && _zColumns > 0 ? _zColumns : columns;
            if (column >= inRow) {
                column = 0;
                ++row;
                --i;
                continue;
            }
            if (TCell* cell = this->CellAt(i)) {
                cell->SetGridPosForLayout({column, row});
                cell->SetShiftedForLayout(shifted);
                this->Place(cell, {static_cast<float>(this->_offsetX) + stepX * (static_cast<float>(column) + (shifted ? 0.5f : 0.0f)),
                                   -(static_cast<float>(this->_offsetY) + stepY * static_cast<float>(row))});
            }
            ++column;
        }
        this->InvalidateLookup();
    }

    template <typename Reg>
    static void DescribeFields(Reg& cls) {
        Base::DescribeFields(cls);
        cls.Field("_firstLineShift", &HexField::_firstLineShift).Field("_zColumns", &HexField::_zColumns);
    }

protected:
    bool _firstLineShift = false;
    int32_t _zColumns = 0;
};

}  // namespace Puzzles::Common
