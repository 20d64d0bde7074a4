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
    item.firstVertex = static_cast<uint32_t>(_vertices.size());
    item.vertexCount = static_cast<uint32_t>(vertices.size());
    item.firstIndex = static_cast<uint32_t>(_indices.size());
    item.sequence = _sequence++;
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    size_t usable = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < usable; ++i)
        _indices.push_back(std::min<uint32_t>(indices[i], item.vertexCount - 1));
    item.indexCount = static_cast<uint32_t>(usable);
    _items.push_back(std::move(item));
}

void DrawList2D::AddQuad(std::shared_ptr<Texture> texture, const Vertex2D v[4], int64_t sortKey, const Rect* clip) {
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
        return a->sortKey != b->sortKey ? a->sortKey < b->sortKey : a->sequence < b->sequence;
    });
    return out;
}

int DrawList2D::BatchCount() const {
    int batches = 0;
    const Item* prev = nullptr;
    for (const Item* i : Sorted()) {
        if (!prev || prev->texture != i->texture || prev->clip != i->clip) ++batches;
        prev = i;
    }
    return batches;
}

}  // namespace engine
