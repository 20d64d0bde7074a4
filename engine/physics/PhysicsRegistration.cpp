/*
 * Describes the physics enums and components to the type registry under string names: enums first,
 * then the 3D classes, then the 2D ones. Each class entry names its base and adds only its own
 * fields and methods, so an inherited field is listed once, on the base. Fields are member
 * pointers, so writing one stores the raw value and runs no setter. Methods are bound to the
 * ordinary member functions, which for the two body types also update a body that is already in
 * the world.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/meta/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics {

// Field keys are the designers' names ("size", "isTrigger"); the scene
// loader sets them before the component wakes, so the shapes are built from them.
void RegisterTypes() {
    using namespace engine::meta;

    Enum<CapsuleCollider::Direction>("CapsuleDirection")
        .Value("X", CapsuleCollider::Direction::X)
        .Value("Y", CapsuleCollider::Direction::Y)
        .Value("Z", CapsuleCollider::Direction::Z);
    // The last three names are unions of the single-axis flags. The position axes give 2 + 4 + 8 =
    // 14, the rotation axes 16 + 32 + 64 = 112, and FreezeAll is 126.
    Enum<RigidbodyConstraints>("RigidbodyConstraints")
        .Value("None", RigidbodyConstraints::None)
        .Value("FreezePositionX", RigidbodyConstraints::FreezePositionX)
        .Value("FreezePositionY", RigidbodyConstraints::FreezePositionY)
        .Value("FreezePositionZ", RigidbodyConstraints::FreezePositionZ)
        .Value("FreezeRotationX", RigidbodyConstraints::FreezeRotationX)
        .Value("FreezeRotationY", RigidbodyConstraints::FreezeRotationY)
        .Value("FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ)
        .Value("FreezePosition", RigidbodyConstraints::FreezePosition)
        .Value("FreezeRotation", RigidbodyConstraints::FreezeRotation)
        .Value("FreezeAll", RigidbodyConstraints::FreezeAll);
    Enum<CollisionDetectionMode>("CollisionDetectionMode")
        .Value("Discrete", CollisionDetectionMode::Discrete)
        .Value("Continuous", CollisionDetectionMode::Continuous);
    Enum<RigidbodyType2D>("RigidbodyType2D")
        .Value("Dynamic", RigidbodyType2D::Dynamic)
        .Value("Kinematic", RigidbodyType2D::Kinematic)
        .Value("Static", RigidbodyType2D::Static);
    // These numbers do not match the 3D flags, which start at bit 1 while these start at bit 0.
    // The value 2 freezes y here but x in RigidbodyConstraints, so constraints must be carried
    // over by name and not by number.
    Enum<RigidbodyConstraints2D>("RigidbodyConstraints2D")
        .Value("None", RigidbodyConstraints2D::None)
        .Value("FreezePositionX", RigidbodyConstraints2D::FreezePositionX)
        .Value("FreezePositionY", RigidbodyConstraints2D::FreezePositionY)
        .Value("FreezeRotation", RigidbodyConstraints2D::FreezeRotation)
        .Value("FreezePosition", RigidbodyConstraints2D::FreezePosition)
        .Value("FreezeAll", RigidbodyConstraints2D::FreezeAll);

    // The trigger flag is reachable in two ways: the field stores _isTrigger directly, while the
    // method goes through the setter.
    Class<Collider>("Collider")
        .Base<Component>()
        .Field("isTrigger", &Collider::_isTrigger)
        .Method("SetIsTrigger", &Collider::SetIsTrigger);
    // In 3D the centre belongs to the individual shape, so box, sphere and capsule each register
    // their own "center" key.
    Class<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Field("center", &BoxCollider::_center)
        .Field("size", &BoxCollider::_size);
    Class<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Field("center", &SphereCollider::_center)
        .Field("radius", &SphereCollider::_radius);
    Class<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("center", &CapsuleCollider::_center)
        .Field("radius", &CapsuleCollider::_radius)
        .Field("height", &CapsuleCollider::_height)
        .Field("direction", &CapsuleCollider::_direction);
    Class<MeshCollider>("MeshCollider").Base<Collider>().Field("convex", &MeshCollider::_convex);
    // Taking the address of these private members compiles only because Rigidbody declares
    // RegisterTypes a friend. Loading a field does not pass through SetMass or Push; the values
    // simply wait in the members until OnEnable adds the body. Note that "collisionDetectionMode"
    // maps to _detection, the one key here that differs from its member's name.
    Class<Rigidbody>("Rigidbody")
        .Base<Component>()
        .Field("mass", &Rigidbody::_mass)
        .Field("drag", &Rigidbody::_drag)
        .Field("angularDrag", &Rigidbody::_angularDrag)
        .Field("useGravity", &Rigidbody::_useGravity)
        .Field("isKinematic", &Rigidbody::_isKinematic)
        .Field("constraints", &Rigidbody::_constraints)
        .Field("collisionDetectionMode", &Rigidbody::_detection)
        .Method("SetIsKinematic", &Rigidbody::SetIsKinematic)
        .Method("SetUseGravity", &Rigidbody::SetUseGravity)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep);

    // The offset sits on the 2D base class, so the shapes below inherit it and need no centre key
    // of their own.
    Class<Collider2D>("Collider2D")
        .Base<Component>()
        .Field("isTrigger", &Collider2D::_isTrigger)
        .Field("offset", &Collider2D::_offset)
        .Method("SetIsTrigger", &Collider2D::SetIsTrigger);
    Class<BoxCollider2D>("BoxCollider2D").Base<Collider2D>().Field("size", &BoxCollider2D::_size);
    Class<CircleCollider2D>("CircleCollider2D")
        .Base<Collider2D>()
        .Field("radius", &CircleCollider2D::_radius);
    Class<PolygonCollider2D>("PolygonCollider2D")
        .Base<Collider2D>()
        .Field("points", &PolygonCollider2D::_points);
    Class<EdgeCollider2D>("EdgeCollider2D").Base<Collider2D>().Field("points", &EdgeCollider2D::_points);
    // One bodyType takes the place of the 3D isKinematic flag, and a gravityScale number that of
    // useGravity. Velocities are not registered, so they start from their member defaults.
    Class<Rigidbody2D>("Rigidbody2D")
        .Base<Component>()
        .Field("bodyType", &Rigidbody2D::_bodyType)
        .Field("mass", &Rigidbody2D::_mass)
        .Field("gravityScale", &Rigidbody2D::_gravityScale)
        .Field("drag", &Rigidbody2D::_drag)
        .Field("angularDrag", &Rigidbody2D::_angularDrag)
        .Field("constraints", &Rigidbody2D::_constraints)
        .Method("SetBodyType", &Rigidbody2D::SetBodyType)
        .Method("WakeUp", &Rigidbody2D::WakeUp)
        .Method("Sleep", &Rigidbody2D::Sleep);
}

}  // namespace engine::physics
