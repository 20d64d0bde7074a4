#pragma once
// Screen-space 2D drawing for the user interface: textured, tinted triangles in Screen pixels
// (origin lower left of the play area, y up), ordered by a sort key, optionally clipped to a
// rectangle. The window draws the list after every camera in as few draw calls as the picture
// allows: an item joins an earlier draw with its texture and clip when it overlaps nothing drawn
// in between (see Batches).
//
// The list holds one frame: it is emptied in each Runtime frame before late update (it lasts
// through the next frame's input, update and routines, so a screenshot taken there shows it),
// so fill it every frame, e.g. from a FramePhase::Render system. Headless it still records (tests
// can inspect Items()) but nothing is drawn.
//
//   auto& list = DrawList2D::Get();
//   list.AddRect(icon, Rect{100, 50, 64, 64}, Color(1), /*sortKey*/ 10);
//   Vertex2D quad[4] = {...};              // lower-left, upper-left, upper-right, lower-right
//   list.AddQuad(atlas, quad, 11, &clip);  // clipped to a scroll view
//
// Equal sort keys keep submission order. A null texture draws untextured (white) geometry.
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct Vertex2D {
    Vector2 position{0.0f};  ///< Screen pixels
    Vector2 uv{0.0f};        ///< texture coordinates, (0, 0) = lower-left
    Color color{1.0f};       ///< multiplies the texture colour (straight alpha)
};

class DrawList2D {
public:
    struct Item {
        std::shared_ptr<Texture> texture;  ///< null = white
        int64_t sortKey = 0;
        std::optional<Rect> clip;          ///< Screen pixels
        uint32_t firstVertex = 0, vertexCount = 0;
        uint32_t firstIndex = 0, indexCount = 0;  ///< indices are relative to firstVertex
        uint64_t sequence = 0;                    ///< submission order
    };

    /// The frame's user-interface list.
    static DrawList2D& Get();

    /// A quad: v[0] lower-left, v[1] upper-left, v[2] upper-right, v[3] lower-right.
    void AddQuad(std::shared_ptr<Texture> texture, const Vertex2D v[4], int64_t sortKey,
                 const Rect* clip = nullptr);
    /// An axis-aligned rectangle with one tint; `uv` is the texture rectangle in 0..1 units.
    void AddRect(std::shared_ptr<Texture> texture, const Rect& rect, const Color& tint, int64_t sortKey,
                 const Rect& uv = Rect{0, 0, 1, 1}, const Rect* clip = nullptr);
    /// Indexed triangles (text runs, sliced images, lines). Indices refer to `vertices`.
    void AddTriangles(std::shared_ptr<Texture> texture, std::span<const Vertex2D> vertices,
                      std::span<const uint32_t> indices, int64_t sortKey, const Rect* clip = nullptr);

    void Clear();
    bool Empty() const { return _items.empty(); }
    const std::vector<Item>& Items() const { return _items; }
    const std::vector<Vertex2D>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }

    /// One draw call: items sharing a texture and clip.
    struct Batch {
        const Texture* texture = nullptr;  ///< null = white
        std::optional<Rect> clip;
        std::vector<const Item*> items;  ///< in draw order
    };

    /// Items in draw order (by sort key, then submission).
    std::vector<const Item*> Sorted() const;
    /// The sorted items as draw calls. An item moves back into the latest earlier batch with its
    /// texture and clip when no item drawn in between overlaps it, so the picture is the same
    /// as drawing every item in order (a screen of buttons with labels takes two draws, not one
    /// per element).
    std::vector<Batch> Batches() const;
    /// How many draw calls the current list takes.
    int BatchCount() const;

private:
    std::vector<Item> _items;
    std::vector<Vertex2D> _vertices;
    std::vector<uint32_t> _indices;
    uint64_t _sequence = 0;
};

}  // namespace engine
