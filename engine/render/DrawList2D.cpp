/*
 * Collects 2D triangles for drawing and groups them into batches that share a texture and clip.
 * AddRect builds a quad for AddQuad, which passes two triangles to AddTriangles, where everything
 * is copied into shared vertex and index arrays. Sorted gives the draw order, and Batches merges
 * items in that order without changing what ends up on top. Both return pointers into the list, so
 * their results hold only until the next add or Clear.
 */
#include "engine/render/DrawList2D.h"

#include "engine/render/RenderInternal.h"

#include <algorithm>

namespace engine {

DrawList2D& DrawList2D::Get() {
    static auto* list = new DrawList2D();
    render::EnsureFrameSystems();
    return *list;
}

void DrawList2D::AddTriangles(std::shared_ptr<Texture> texture, std::span<const Vertex2D> vertices,
                              std::span<const uint32_t> indices, int64_t sortKey, const Rect* clip) {
    if (vertices.empty() || indices.size() < 3) return;
    if (clip && (clip->width <= 0.0f || clip->height <= 0.0f)) return;  // clipped away entirely
    Item item;
    item.texture = std::move(texture);
    item.sortKey = sortKey;
    if (clip) item.clip = *clip;
    // Items store offsets rather than pointers, because the shared arrays may move as they grow.
    item.firstVertex = static_cast<uint32_t>(_vertices.size());
    item.vertexCount = static_cast<uint32_t>(vertices.size());
    item.firstIndex = static_cast<uint32_t>(_indices.size());
    item.sequence = _sequence++;
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    // Leftover indices that do not form a whole triangle are dropped: 8 indices leave 6.
    size_t usable = indices.size() - indices.size() % 3;
    // Indices stay relative to the item's first vertex. One that is too large is clamped to the
    // last vertex, so it cannot reach into another item's vertices.
    for (size_t i = 0; i < usable; ++i)
        _indices.push_back(std::min<uint32_t>(indices[i], item.vertexCount - 1));
    item.indexCount = static_cast<uint32_t>(usable);
    _items.push_back(std::move(item));
}

void DrawList2D::AddQuad(std::shared_ptr<Texture> texture, const Vertex2D v[4], int64_t sortKey, const Rect* clip) {
    // Splits the quad along the corner 0 to corner 2 diagonal, so the corners must be given in
    // order around the edge.
    static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(std::move(texture), std::span<const Vertex2D>(v, 4), idx, sortKey, clip);
}

void DrawList2D::AddRect(std::shared_ptr<Texture> texture, const Rect& r, const Color& tint, int64_t sortKey,
                         const Rect& uv, const Rect* clip) {
    Vertex2D v[4] = {
        {{r.x, r.y}, {uv.x, uv.y}, tint},
        {{r.x, r.y + r.height}, {uv.x, uv.y + uv.height}, tint},
        {{r.x + r.width, r.y + r.height}, {uv.x + uv.width, uv.y + uv.height}, tint},
        {{r.x + r.width, r.y}, {uv.x + uv.width, uv.y}, tint},
    };
    AddQuad(std::move(texture), v, sortKey, clip);
}

void DrawList2D::Clear() {
    _items.clear();
    _vertices.clear();
    _indices.clear();
}

std::vector<const DrawList2D::Item*> DrawList2D::Sorted() const {
    std::vector<const Item*> out;
    out.reserve(_items.size());
    for (const auto& i : _items) out.push_back(&i);
    std::sort(out.begin(), out.end(), [](const Item* a, const Item* b) {
        // Equal keys fall back to the order of adding. This also makes the order total, so the
        // unstable std::sort gives a repeatable result.
        return a->sortKey != b->sortKey ? a->sortKey < b->sortKey : a->sequence < b->sequence;
    });
    return out;
}

namespace {

struct Box {
    float x0, y0, x1, y1;
    // Strict comparisons, so boxes that merely share an edge do not overlap and neighbouring tiles
    // can still be merged.
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    void Grow(const Box& o) {
        x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
    }
};

// Far enough back for a busy screen; bounds the work for long lists.
constexpr size_t kMaxBatchesBack = 64;

}  // namespace

// Walks back from the newest batch to find one the item can join, stopping at a batch whose items
// it overlaps. With A and C on one texture and B on another, C joins A's batch if it does not
// touch B, giving two batches; if it overlaps B it must stay above it, giving three.
std::vector<DrawList2D::Batch> DrawList2D::Batches() const {
    std::vector<Batch> batches;
    std::vector<std::vector<Box>> boxes;  // per batch: what its items cover
    std::vector<Box> extents;             // per batch: all of it
    for (const Item* item : Sorted()) {
        // Starts inside out, so the first Grow sets it to the first vertex.
        Box box{1e30f, 1e30f, -1e30f, -1e30f};
        for (uint32_t k = 0; k < item->vertexCount; ++k) {
            const Vector2& p = _vertices[item->firstVertex + k].position;
            box.Grow(Box{p.x, p.y, p.x, p.y});
        }
        if (item->clip) {
            const Rect& c = *item->clip;
            box.x0 = std::max(box.x0, c.x), box.y0 = std::max(box.y0, c.y);
            box.x1 = std::min(box.x1, c.x + c.width), box.y1 = std::min(box.y1, c.y + c.height);
        }
        const Texture* tex = item->texture.get();
        // One past the end means no batch was found and a new one is needed.
        size_t target = batches.size();
        for (size_t back = 0; back < batches.size() && back < kMaxBatchesBack; ++back) {
            size_t b = batches.size() - 1 - back;
            // Tested before overlap, because joining a batch appends the item after its contents
            // and so still draws it on top of them.
            if (batches[b].texture == tex && batches[b].clip == item->clip) {
                target = b;
                break;
            }
            // The batch's overall extent is a cheap first test; the item boxes are checked only
            // when it overlaps, as the extent may span empty gaps.
            if (!extents[b].Overlaps(box)) continue;
            bool blocked = false;
            for (const Box& o : boxes[b])
                if (o.Overlaps(box)) {
                    blocked = true;
                    break;
                }
            if (blocked) break;
        }
        if (target == batches.size()) {
            batches.push_back(Batch{tex, item->clip, {}});
            boxes.emplace_back();
            extents.push_back(box);
        }
        batches[target].items.push_back(item);
        boxes[target].push_back(box);
        extents[target].Grow(box);
    }
    return batches;
}

// Rebuilds all batches to count them, so the cost is that of a full Batches call.
int DrawList2D::BatchCount() const { return int(Batches().size()); }

}  // namespace engine
