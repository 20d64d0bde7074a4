#pragma once
// The light box's one rule for a ray: straight runs from the emitter, a bounce off the reflecting
// face of each free mirror (tinted from there on by a coloured one), and an end in a target, on a
// wall, or on the back or edge of a mirror. The game casts with the 2D physics; the layout check
// casts against the same colliders as the file lays them out, so both trace the same path.
#include "engine/core/Math.h"

#include <vector>

namespace game {

class LensBoxMirror;
class LensBoxRayTarget;

/// What one cast met: the point, the surface normal there, and the piece it belongs to.
struct LensBoxHit {
    bool hit = false;
    engine::Vector2 point{0.0f};
    engine::Vector2 normal{0.0f};
    LensBoxRayTarget* target = nullptr;  ///< on the object hit
    LensBoxMirror* mirror = nullptr;     ///< the parent of the collider hit
};

/// A mirror's reflecting face as the rule needs it.
struct MirrorFace {
    bool locked = false;
    engine::Vector2 normal{0.0f, 1.0f};  ///< the face's up axis
    float curve = 0.0f;                   ///< 0 = flat; towards 1 the normal follows the circle
    engine::Vector2 centre{0.0f};         ///< the circle's centre, below the face
};

/// Reflects `ray` off the face at a hit; false (and (1, 1)) when the hit is not on the face or
/// the mirror is locked.
bool ReflectOffFace(const MirrorFace& face, engine::Vector2 ray, engine::Vector2 hitPoint, engine::Vector2 hitNormal,
                    engine::Vector2& reflection);

/// One traced ray: each vertex carries the colour the ray had on reaching it.
struct LensBoxPath {
    static constexpr int kMaxReflections = 100;
    /// How far the drawn ray reaches into a target.
    static constexpr float kTargetDepth = 50.0f;

    std::vector<engine::Vector2> points;
    std::vector<engine::Color> colors;
    LensBoxRayTarget* target = nullptr;
    engine::Color color{0.0f};
    bool cycled = false;
    bool escaped = false;  ///< a cast met nothing (the box is not closed)

    void Clear() {
        points.clear();
        colors.clear();
        target = nullptr;
        cycled = escaped = false;
    }
};

/// Traces from `origin` along `dir`. `cast(origin, dir)` gives a LensBoxHit; `reflect(mirror,
/// dir, hit, out)` answers a bounce and `tint(mirror, colour)` the colour after it.
template <class Cast, class Reflect, class Tint>
void TraceLensBoxRay(engine::Vector2 origin, engine::Vector2 dir, engine::Color startColor, Cast&& cast, Reflect&& reflect,
                     Tint&& tint, LensBoxPath& out) {
    out.Clear();
    engine::Color color = startColor;
    out.points.push_back(origin);
    out.colors.push_back(color);
    engine::Vector2 end = origin;
    for (int reflections = 0;;) {
        const LensBoxHit hit = cast(origin, dir);
        if (!hit.hit) {
            out.escaped = true;
            end = origin + dir * 10000.0f;
            break;
        }
        out.target = hit.target;
        if (hit.target) {
            end = hit.point + glm::normalize(dir) * LensBoxPath::kTargetDepth;
            break;
        }
        engine::Vector2 reflection;
        if (hit.mirror && reflect(hit.mirror, dir, hit, reflection)) {
            out.points.push_back(hit.point);
            out.colors.push_back(color);
            color = tint(hit.mirror, color);
            dir = reflection;
            origin = hit.point + dir * 0.001f;
            if (++reflections == LensBoxPath::kMaxReflections) {
                out.cycled = true;
                break;
            }
            continue;
        }
        end = hit.point;  // a wall, a mirror's back or edge, a locked mirror
        break;
    }
    if (!out.cycled) {
        out.points.push_back(end);
        out.colors.push_back(color);
    }
    out.color = color;
}

}  // namespace game
