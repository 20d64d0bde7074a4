#include "game/puzzles/lensbox/LensBoxTrace.h"

#include <algorithm>
#include <cmath>

namespace game {

bool ReflectOffFace(const MirrorFace& face, engine::Vector2 ray, engine::Vector2 hitPoint, engine::Vector2 hitNormal,
                    engine::Vector2& reflection) {
    engine::Vector2 n = face.normal;
    const bool onFace = std::fabs(n.x - hitNormal.x) < 0.01f && std::fabs(n.y - hitNormal.y) < 0.01f;
    if (face.locked || !onFace) {
        reflection = {1.0f, 1.0f};
        return false;
    }
    if (face.curve > 0.0f) {
        // A curved mirror bends the normal towards the circle's radius through the hit point;
        // the blend is left unnormalised, as the mirrors were tuned with it.
        const engine::Vector2 radial = glm::normalize(hitPoint - face.centre);
        n = n + (radial - n) * std::clamp(face.curve, 0.0f, 1.0f);
    }
    reflection = ray - 2.0f * glm::dot(n, ray) * n;
    return true;
}

}  // namespace game
