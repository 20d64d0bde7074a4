#include "game/utils/Math3d.h"

namespace Utils {

bool Math3d::LinePlaneIntersection(engine::Vector3& intersection, engine::Vector3 linePoint,
                                   engine::Vector3 lineVec, engine::Vector3 planeNormal,
                                   engine::Vector3 planePoint) {
    intersection = engine::Vector3(0.0f);
    float d = glm::dot(lineVec, planeNormal);
    if (d == 0.0f) return false;
    // The distance along lineVec in units of its own length, so it scales lineVec itself.
    float along = glm::dot(planePoint - linePoint, planeNormal) / d;
    intersection = linePoint + lineVec * along;
    return true;
}

}  // namespace Utils
