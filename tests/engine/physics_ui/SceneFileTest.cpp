// Colliders and bodies authored in a scene file arrive with their fields, before they wake.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

// Writes a scene to a temporary folder, loads it by name and checks the authored fields through
// physics queries. No frame is ticked, so the colliders must answer queries as soon as the load
// returns.
TEST(PhysicsSceneFile, AuthoredCollidersAndBodiesTakeTheirFields) {
    Runtime::Get().Reset();
    Log::SetEcho(false);
    // The scene refers to components by type name, so both sets of types are registered before the
    // load.
    scene::RegisterTypes();
    physics::RegisterTypes();
    fs::path root = fs::temp_directory_path() / ("bq-physics-scene-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadScene reads it.
    std::ofstream(root / "scenes" / "Yard.json") << R"({"objects": [
        {"id": "crate", "name": "Crate", "transform": {"position": [0, 0, 5]},
         "components": [{"type": "BoxCollider", "size": [4, 4, 4], "center": [0, 0, 1], "isTrigger": true}]},
        {"id": "ball", "name": "Ball", "transform": {"position": [10, 0, 0]},
         "components": [{"type": "SphereCollider", "radius": 2},
                        {"type": "Rigidbody", "isKinematic": true, "constraints": "FreezeAll", "mass": 3}]},
        {"id": "tile", "name": "Tile", "transform": {"position": [0, 20, 0]},
         "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]]},
                        {"type": "Rigidbody2D", "bodyType": "Kinematic"}]}]})";
    auto roots = AssetDatabase::Get().Roots();
    AssetDatabase::Get().SetRoots({root.string()});
    std::string error;
    bool loaded = SceneManager::LoadScene("Yard", &error);
    // The old roots come back and the folder goes before the load is asserted, so a failed load
    // leaves neither behind.
    AssetDatabase::Get().SetRoots(roots);
    fs::remove_all(root);
    ASSERT_TRUE(loaded) << error;

    // The box centre is 5 + 1 = 6 and half its size is 2, so the front face is at z = 4. Losing
    // the center field would give 3, and losing the size would give 5.5 for a unit box.
    auto hit = Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->Name(), "Crate");
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    EXPECT_TRUE(hit->collider->IsTrigger());

    // The ball's surface is at z = -2, and the ray starts at z = -10, so the distance of 8
    // confirms the radius of 2.
    auto side = Physics::Raycast(Ray{{10, 0, -10}, {0, 0, 1}});
    ASSERT_TRUE(side);
    ASSERT_NE(side->rigidbody, nullptr);
    EXPECT_TRUE(side->rigidbody->IsKinematic());
    EXPECT_EQ(side->rigidbody->Mass(), 3.0f);
    EXPECT_NEAR(side->distance, 8.0f, 1e-3f);

    // Relative to the tile at (0, 20) this point is (0.5, 1.5), inside the upright arm of the L.
    // The later point is (1.5, 1.5), beyond the inner corner at (1, 1), so a bounding box or
    // convex hull test would not be enough to reject both kinds of miss.
    Collider2D* tile = Physics2D::OverlapPoint({0.5f, 21.5f});
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->AttachedRigidbody()->BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 21.5f}), nullptr) << "the notch of the L";
    Runtime::Get().Reset();
    Log::SetEcho(true);
}
