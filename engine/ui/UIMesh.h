#pragma once
// Geometry of user-interface graphics: coloured, textured triangles. A graphic fills a UIMesh
// in its own rectangle's space (origin at its pivot, canvas units); the canvas transforms the
// meshes to screen pixels and submits them to the frame's 2D draw list.
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/render/DrawList2D.h"

#include <cstdint>
#include <vector>


namespace engine::ui {

using UIVertex = Vertex2D;

class UIMesh {
public:
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    void Reserve(size_t vertexCount, size_t indexCount) {
        vertices.reserve(vertexCount);
        indices.reserve(indexCount);
    }
    uint32_t AddVertex(Vector2 position, Vector2 uv, const Color& color) {
        vertices.push_back({position, uv, color});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    /// Axis-aligned quad: pos/uv rectangles given as min and max corners.
    void AddQuad(Vector2 pMin, Vector2 pMax, Vector2 uvMin, Vector2 uvMax, const Color& color) {
        uint32_t i = AddVertex(pMin, uvMin, color);
        AddVertex({pMin.x, pMax.y}, {uvMin.x, uvMax.y}, color);
        AddVertex(pMax, uvMax, color);
        AddVertex({pMax.x, pMin.y}, {uvMax.x, uvMin.y}, color);
        AddTriangle(i, i + 1, i + 2);
        AddTriangle(i + 2, i + 3, i);
    }
    /// Quad from four corners (lower-left, upper-left, upper-right, lower-right).
    void AddQuad(const Vector2 p[4], const Vector2 uv[4], const Color& color) {
        uint32_t i = AddVertex(p[0], uv[0], color);
        for (int k = 1; k < 4; ++k) AddVertex(p[k], uv[k], color);
        AddTriangle(i, i + 1, i + 2);
        AddTriangle(i + 2, i + 3, i);
    }
};

}  // namespace engine::ui
