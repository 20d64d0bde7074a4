#pragma once
// Small geometry the controls share.
#include "engine/core/Math.h"

namespace Utils {

class Math3d {
public:
    /// Where the line through `linePoint` along `lineVec` meets the plane through `planePoint`
    /// with `planeNormal`. False (and the origin) when the line runs parallel to the plane or
    /// `lineVec` is zero. `lineVec` need not be normalised.
    static bool LinePlaneIntersection(engine::Vector3& intersection, engine::Vector3 linePoint,
                                      engine::Vector3 lineVec, engine::Vector3 planeNormal,
                                      engine::Vector3 planePoint);
};

}  // namespace Utils
