#pragma once
// Fires when a transform's rounded local angles (optionally relative to a reference parent)
// match one of the target rotations.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/event/SceneEvent.h"

#include <vector>

namespace game {

class RotationCheck : public engine::Component {
public:
    const char* TypeName() const override { return "RotationCheck"; }
    static void RegisterType();

    void Check();
    /// Whole degrees, halves to the even neighbour.
    static engine::Vector3 RoundAngles(engine::Vector3 euler);
    /// Equal as angles: 360 and 0 are the same.
    static bool SameAngles(engine::Vector3 a, engine::Vector3 b);

    engine::SceneEvent<> OnTargetRotation;

private:
    engine::Ref<engine::Transform> _oldParent;
    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Transform> _parent;
    std::vector<engine::Vector3> _targetRotations;
};

}  // namespace game
