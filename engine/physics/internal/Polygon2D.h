/*
 * Plane geometry on point lists, built on the sign of the 2D cross product. World2D::Place uses it
 * to turn an outline into pieces Box2D accepts: SignedArea tells whether the points need
 * reversing, IsConvex lets a small outline through whole, and SelfCrossing is asked before
 * Triangulate cuts up the rest. IsConvex and Triangulate both read a left turn as convex, so they
 * need counter-clockwise points.
 */
#pragma once
// Plane polygon helpers shared by the 2D world and the colliders' own checks (internal).
#include "engine/core/Math.h"

#include <array>
#include <vector>

namespace engine::physics::detail {

inline float Cross(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}

// Shoelace sum, positive for counter-clockwise points. The unit square from (0,0) through (1,0)
// adds 0 + 1 + 1 + 0, halved to 1.
inline float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

inline bool IsConvex(const std::vector<Vector2>& p) {
    // Counter-clockwise input: every turn goes left.
    for (size_t i = 0; i < p.size(); ++i)
        if (Cross(p[(i + 1) % p.size()] - p[i], p[(i + 2) % p.size()] - p[(i + 1) % p.size()]) <= 0)
            return false;
    return true;
}

// The signs are strict: segments that merely touch, or lie on one line, give a zero product and do
// not count as crossing.
inline bool SegmentsCross(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d) {
    float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a), d3 = Cross(d - c, a - c),
          d4 = Cross(d - c, b - c);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

inline bool SelfCrossing(const std::vector<Vector2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t k = i + 2; k < n; ++k) {
            if (i == 0 && k == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(p[i], p[(i + 1) % n], p[k], p[(k + 1) % n])) return true;
        }
    return false;
}

// Ear clipping of a simple counter-clockwise polygon into triangles.
inline std::vector<std::array<Vector2, 3>> Triangulate(std::vector<Vector2> p) {
    std::vector<std::array<Vector2, 3>> out;
    auto inside = [](const Vector2& q, const Vector2& a, const Vector2& b, const Vector2& c) {
        return Cross(b - a, q - a) >= 0 && Cross(c - b, q - b) >= 0 && Cross(a - c, q - c) >= 0;
    };
    size_t guard = p.size() * p.size() + 8;
    while (p.size() > 3 && guard--) {
        bool clipped = false;
        for (size_t i = 0; i < p.size(); ++i) {
            const Vector2& a = p[(i + p.size() - 1) % p.size()];
            const Vector2& b = p[i];
            const Vector2& c = p[(i + 1) % p.size()];
            if (Cross(b - a, c - b) <= 0) continue;  // reflex corner
            bool ear = true;
            for (size_t k = 0; k < p.size() && ear; ++k) {
                const Vector2& q = p[k];
                if (q == a || q == b || q == c) continue;
                if (inside(q, a, b, c)) ear = false;
            }
            if (!ear) continue;
            // Copied out before the erase, because a, b and c refer into p and erasing shifts its
            // elements.
            out.push_back({a, b, c});
            p.erase(p.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) return {};  // not a simple polygon
    }
    if (p.size() == 3) out.push_back({p[0], p[1], p[2]});
    return out;
}

}  // namespace engine::physics::detail
