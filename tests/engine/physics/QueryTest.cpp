// Ray casts, sphere casts and overlaps against static colliders and bodies.
#include "PhysicsFixture.h"

#include <algorithm>
#include <random>

using namespace engine;

namespace {
// Tolerance for distances and vector differences in exact ray tests; sphere casts use a looser
// 0.02.
constexpr float kEps = 1e-3f;
}

// No test here calls Frame, so queries answer from the world as built or last synced, without a
// simulation step.
class QueryTest : public PhysicsFixture {};

// Boxes in a row along +z: near (layer 0), a trigger (layer 0), one on "ignore ray cast",
// one on layer 5, far (layer 0). Each case names what the first and the full ray see.
TEST_F(QueryTest, LayerMasksAndTriggersDecideWhatARaySees) {
    Box("Near", {0, 0, 2}, Vector3(1), 0);
    Box("Trigger", {0, 0, 4}, Vector3(1), 0)->SetIsTrigger(true);
    Box("Ignored", {0, 0, 6}, Vector3(1), Physics::kIgnoreRaycastLayer);
    Box("Five", {0, 0, 8}, Vector3(1), 5);
    Box("Far", {0, 0, 10}, Vector3(1), 0);
    Ray ray = RayAt({0, 0, 0}, {0, 0, 1});

    struct Case {
        const char* name;
        // Bit n selects layer n, so 1u is layer 0 alone and 1u << 5 is layer 5 alone.
        uint32_t mask;
        QueryTriggerInteraction triggers;
        bool globalHitsTriggers;
        // Names expected from the full walk, nearest first; the single ray must return the front
        // one, or nothing if the list is empty.
        std::vector<std::string> all;
    };
    // The trigger setting of the query wins over the global one in both directions: Ignore drops
    // "Trigger" while the global is on, and Collide keeps it while the global is off. That Collide
    // case also uses mask 1u, which is why "Ignored" and "Five" are absent from its list.
    const Case cases[] = {
        {"default mask",
         Physics::kDefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         true,
         {"Near", "Trigger", "Five", "Far"}},
        {"every layer",
         Physics::kAllLayers,
         QueryTriggerInteraction::UseGlobal,
         true,
         {"Near", "Trigger", "Ignored", "Five", "Far"}},
        {"triggers off globally",
         Physics::kAllLayers,
         QueryTriggerInteraction::UseGlobal,
         false,
         {"Near", "Ignored", "Five", "Far"}},
        {"triggers ignored by the query",
         Physics::kAllLayers,
         QueryTriggerInteraction::Ignore,
         true,
         {"Near", "Ignored", "Five", "Far"}},
        {"triggers asked for by the query",
         1u,
         QueryTriggerInteraction::Collide,
         false,
         {"Near", "Trigger", "Far"}},
        {"layer 5 only", 1u << 5, QueryTriggerInteraction::UseGlobal, true, {"Five"}},
        {"ignore ray cast layer only", 1u << 2, QueryTriggerInteraction::UseGlobal, true, {"Ignored"}},
        {"no layers", 0u, QueryTriggerInteraction::UseGlobal, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for every case, so no case inherits the value of the one before.
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        std::vector<std::string> names;
        float last = 0.0f;
        for (const RaycastHit& h : Physics::RaycastAll(ray, Physics::kInfinity, c.mask, c.triggers)) {
            names.push_back(h.gameObject()->Name());
            // Since last starts at zero, this also rejects a negative first distance.
            EXPECT_GE(h.distance, last);
            last = h.distance;
        }
        EXPECT_EQ(names, c.all);
        auto first = Physics::Raycast(ray, Physics::kInfinity, c.mask, c.triggers);
        ASSERT_EQ(first.has_value(), !c.all.empty());
        if (first) {
            EXPECT_EQ(first->gameObject()->Name(), c.all.front());
        }
    }
}

TEST_F(QueryTest, HitCarriesPointNormalDistanceAndStopsAtMaxDistance) {
    // Size 2 centred at z = 5 spans z 4 to 6, so the near face is 4 away. The ball's near side is
    // at 3 - 1 = 2 along x.
    auto* box = Box("Box", {0, 0, 5}, Vector3(2));
    auto* ball = Ball("Ball", {3, 0, 0}, 1.0f);

    auto hit = Physics::Raycast(RayAt({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    // The box has no body on its object or above it, so the hit names a collider only.
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, 4.0f, kEps);
    EXPECT_NEAR(glm::distance(hit->point, Vector3(0, 0, 4)), 0.0f, kEps);
    EXPECT_NEAR(glm::distance(hit->normal, Vector3(0, 0, -1)), 0.0f, kEps);

    // An unnormalised direction still measures distance in world units.
    auto side = Physics::Raycast(Ray{{0, 0, 0}, {10, 0, 0}});
    ASSERT_TRUE(side);
    EXPECT_EQ(side->collider, ball);
    EXPECT_NEAR(side->distance, 2.0f, kEps);
    EXPECT_NEAR(glm::distance(side->normal, Vector3(-1, 0, 0)), 0.0f, kEps);

    // The face is at 4, so a limit of 3.9 falls short and 4.1 reaches it; the exact limit is left
    // untested.
    EXPECT_FALSE(Physics::Raycast(RayAt({0, 0, 0}, {0, 0, 1}), 3.9f));
    EXPECT_TRUE(Physics::Raycast(RayAt({0, 0, 0}, {0, 0, 1}), 4.1f));
    EXPECT_FALSE(Physics::Raycast(RayAt({0, 0, 0}, {0, 0, -1})));
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 0}})) << "a ray with no direction hits nothing";
}

TEST_F(QueryTest, CollidersFollowTheirTransformsPositionRotationAndScale) {
    auto* box = Box("Box", {0, 0, 5});
    Ray ray = RayAt({3, 0, 0}, {0, 0, 1});
    // The ray runs at x = 3, while the box still spans x from -0.5 to 0.5.
    EXPECT_FALSE(Physics::Raycast(ray));

    box->transform()->SetPosition({3, 0, 5});
    // Carries transform changes into the physics world before the query. The collider setters need
    // no such call: the SetCenter further down is followed directly by a ray cast.
    Physics::SyncTransforms();
    auto moved = Physics::Raycast(ray);
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->distance, 4.5f, kEps);

    // A long thin box turned 90 degrees about y, then scaled along its own x.
    box->SetSize({4, 1, 1});
    box->transform()->SetRotation(EulerDegrees({0, 90, 0}));
    box->transform()->SetLocalScale({2, 1, 1});
    Physics::SyncTransforms();
    auto turned = Physics::Raycast(ray);
    ASSERT_TRUE(turned);
    EXPECT_NEAR(turned->distance, 1.0f, kEps);  // half length 4 along world z, centre at 5

    // Offsets by the collider's centre, in the object's scaled local space (local -x is world +z).
    box->SetCenter({-1, 0, 0});
    auto offset = Physics::Raycast(ray);
    ASSERT_TRUE(offset);
    // A centre of -1 times scale 2 shifts the box by 2 along world z: 5 + 2 - 4 = 3.
    EXPECT_NEAR(offset->distance, 3.0f, kEps);
}

TEST_F(QueryTest, RayStartingInsideAColliderDoesNotHitIt) {
    Box("Box", {0, 0, 0}, Vector3(2));
    Ball("Ball", {0, 0, 10}, 2.0f);
    auto* behind = Box("Behind", {0, 0, 20});
    auto fromBox = Physics::RaycastAll(RayAt({0, 0, 0}, {0, 0, 1}));
    // The box around the origin is left out, which leaves the ball and the box behind it.
    ASSERT_EQ(fromBox.size(), 2u);
    EXPECT_EQ(fromBox[0].gameObject()->Name(), "Ball");
    // Starts at the ball's centre, so the ball is skipped and the ray goes on to the box at z =
    // 20.
    auto fromBall = Physics::Raycast(RayAt({0, 0, 10}, {0, 0, 1}));
    ASSERT_TRUE(fromBall);
    EXPECT_EQ(fromBall->collider, behind);
}

TEST_F(QueryTest, DisabledInactiveAndDestroyedCollidersCatchNothing) {
    auto* box = Box("Box", {0, 0, 5});
    Ray ray = RayAt({0, 0, 0}, {0, 0, 1});
    // No sync or frame runs between these steps, so each change of state has to reach the queries
    // at once.
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(ray));
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(ray));
    // Takes effect immediately, and box must not be used after it.
    DestroyImmediate(box->gameObject());
    EXPECT_FALSE(Physics::Raycast(ray));
}

TEST_F(QueryTest, RayNamesTheChildColliderOfABodyItHits) {
    auto* body = Make("Cart", {0, 0, 10});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    // Positions are in world space, so this child sits at z = 8, in front of the cart's own z =
    // 10. The cart has no collider itself; what the ray can hit comes from its children.
    auto* front = Make("Front", {0, 0, 8}, body->transform())->AddComponent<BoxCollider>();
    auto* back = Make("Back", {0, 0, 12}, body->transform())->AddComponent<BoxCollider>();
    auto* side = Make("Side", {5, 0, 10}, body->transform())->AddComponent<SphereCollider>();

    auto hits = Physics::RaycastAll(RayAt({0, 0, 0}, {0, 0, 1}));
    // Side stands at x = 5, off this ray, so only two of the three children are hit.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, front);
    EXPECT_EQ(hits[1].collider, back);
    EXPECT_EQ(hits[0].rigidbody, rb);
    EXPECT_EQ(front->AttachedRigidbody(), rb);

    auto sideHit = Physics::Raycast(RayAt({5, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(sideHit);
    EXPECT_EQ(sideHit->collider, side);
    // The centre is 10 away and the sphere keeps its default radius of 0.5.
    EXPECT_NEAR(sideHit->distance, 9.5f, kEps);

    // The body goes: its colliders are static again and still catch rays.
    DestroyImmediate(rb);
    auto after = Physics::Raycast(RayAt({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->collider, front);
    EXPECT_EQ(after->rigidbody, nullptr);
    EXPECT_EQ(front->AttachedRigidbody(), nullptr);
}

TEST_F(QueryTest, DegenerateCollidersAreRejectedWithALogLineUntilFixed) {
    // make adds a collider that cannot form a shape, fix repairs that same collider, and logged is
    // a fragment that the log must contain after make has run.
    struct Case {
        const char* name;
        std::function<Collider*(GameObject*)> make;
        std::function<void(Collider*)> fix;
        const char* logged;
    };
    // Comparisons with NaN are false, so a plain "size <= 0" test would let it through; it needs a
    // case of its own beside zero and negative.
    const float nan = std::nanf("");
    const Case cases[] = {
        {"zero box",
         [](GameObject* g) {
             auto* b = g->AddComponent<BoxCollider>();
             b->SetSize({1, 0, 1});
             return b;
         },
         [](Collider* c) {
             static_cast<BoxCollider*>(c)->SetSize({1, 1, 1});
         },
         "size"},
        {"negative box",
         [](GameObject* g) {
             auto* b = g->AddComponent<BoxCollider>();
             b->SetSize({-1, 1, 1});
             return b;
         },
         [](Collider* c) {
             static_cast<BoxCollider*>(c)->SetSize({1, 1, 1});
         },
         "size"},
        {"NaN box",
         [nan](GameObject* g) {
             auto* b = g->AddComponent<BoxCollider>();
             b->SetSize({nan, 1, 1});
             return b;
         },
         [](Collider* c) {
             static_cast<BoxCollider*>(c)->SetSize({1, 1, 1});
         },
         "size"},
        {"zero sphere",
         [](GameObject* g) {
             auto* s = g->AddComponent<SphereCollider>();
             s->SetRadius(0);
             return s;
         },
         [](Collider* c) { static_cast<SphereCollider*>(c)->SetRadius(0.5f); }, "radius"},
        {"negative capsule",
         [](GameObject* g) {
             auto* s = g->AddComponent<CapsuleCollider>();
             s->SetRadius(-1);
             return s;
         },
         [](Collider* c) { static_cast<CapsuleCollider*>(c)->SetRadius(0.5f); }, "radius"},
        {"mesh index out of range",
         [](GameObject* g) {
             auto* m = g->AddComponent<MeshCollider>();
             // Two vertices allow the indices 0 and 1, so index 2 points past the end.
             m->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
             return m;
         },
         [](Collider* c) {
             // Wound as 0, 2, 1 so that the triangle faces -z, towards the ray's origin; with the
             // opposite winding the ray would meet a back face and miss.
             static_cast<MeshCollider*>(c)->SetMesh({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, {0, 2, 1});
         },
         "index"},
        {"flattened by scale",
         [](GameObject* g) {
             // Flattened before the collider is added, so the very first shape is built from a
             // zero scale. The size itself is valid, and the fix changes only the transform.
             g->transform()->SetLocalScale({1, 1, 0});
             return g->AddComponent<BoxCollider>();
         },
         [](Collider* c) {
             c->transform()->SetLocalScale({1, 1, 1});
         },
         "scale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps a line logged by an earlier case from satisfying the checks below.
        Log::ClearHistory();
        auto* go = Make(c.name, {0, 0, 5});
        Collider* col = c.make(go);
        EXPECT_FALSE(col->HasShape());
        EXPECT_TRUE(Log::Contains(c.logged));
        EXPECT_TRUE(Log::Contains(c.name)) << "the line names the object";
        EXPECT_FALSE(Physics::Raycast(RayAt({0, 0, 0}, {0, 0, 1})));
        c.fix(col);
        // Needed for the case that is fixed through the transform rather than through a collider
        // setter.
        Physics::SyncTransforms();
        EXPECT_TRUE(col->HasShape());
        auto hit = Physics::Raycast(RayAt({0, 0, 0}, {0, 0, 1}));
        ASSERT_TRUE(hit);
        // The repaired component itself is hit, so a rejected collider stays attached and recovers
        // in place.
        EXPECT_EQ(hit->collider, col);
        // All cases share the spot at z = 5, so a leftover object would catch the next case's ray.
        DestroyImmediate(go);
    }
}

TEST_F(QueryTest, StaticMeshIsHitOnFrontFacesOnly) {
    // A quad at z = 5 facing -z (towards the origin).
    auto* mesh = Make("Quad", {0, 0, 5})->AddComponent<MeshCollider>();
    // Both triangles are wound so that cross(second - first, third - first) points along -z. For
    // 0, 2, 1 that is (2, 2, 0) x (2, 0, 0) = (0, 0, -4).
    mesh->SetMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 2, 1, 0, 3, 2});
    auto front = Physics::Raycast(RayAt({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(front);
    EXPECT_NEAR(front->distance, 5.0f, kEps);
    EXPECT_NEAR(glm::distance(front->normal, Vector3(0, 0, -1)), 0.0f, kEps);
    // Comes from behind and travels along -z, so it meets back faces only and passes through.
    EXPECT_FALSE(Physics::Raycast(RayAt({0, 0, 10}, {0, 0, -1})));
}

TEST_F(QueryTest, OverlapSphereFindsTouchingCollidersOldestFirst) {
    auto* a = Box("A", {0, 0, 0});
    auto* far = Box("Far", {5, 0, 0});
    // The centres are about 0.58 apart and the radii add up to 0.8, so the ball overlaps the query
    // sphere. Its surface is nearer to the query centre than A's edge (0.08 against 0.14), yet A
    // is listed first: the order is by age, not by distance.
    auto* b = Ball("B", {1.1f, 0.3f, 0}, 0.5f);
    auto* trigger = Box("T", {0, 1.2f, 0});
    trigger->SetIsTrigger(true);
    (void)far;
    EXPECT_EQ(Physics::OverlapSphere({0.6f, 0.6f, 0}, 0.3f), (std::vector<Collider*>{a, b, trigger}));
    EXPECT_EQ(
        Physics::OverlapSphere({0.6f, 0.6f, 0}, 0.3f, Physics::kAllLayers, QueryTriggerInteraction::Ignore),
        (std::vector<Collider*>{a, b}));
    // The tiny sphere lies at A's centre, far from every face.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.01f), (std::vector<Collider*>{a}))
        << "inside counts as touching";
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3}, 0.5f).empty());
}

TEST_F(QueryTest, SphereCastStopsWhereTheSphereFirstTouches) {
    auto* wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
    // The wall spans x from -2 to 2 and its near face is at z = 4.5. A sphere of radius 0.5
    // touches when its centre has travelled 4, so distance measures the centre's path while point
    // lies on the wall.
    auto hit = Physics::SphereCast(RayAt({1.5f, 0, 0}, {0, 0, 1}), 0.5f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
    EXPECT_NEAR(hit->distance, 4.0f, 0.02f);
    EXPECT_NEAR(hit->point.z, 4.5f, 0.02f);
    EXPECT_NEAR(glm::distance(hit->normal, Vector3(0, 0, -1)), 0.0f, 0.02f);
    // At x = 3 the sphere reaches in to x = 2.5, which is 0.5 clear of the wall's edge.
    EXPECT_FALSE(Physics::SphereCast(RayAt({3, 0, 0}, {0, 0, 1}), 0.5f)) << "passes beside the wall";
}

// A cluttered room of turned and stretched shapes: the nearest-first walk must agree with the
// full walk, and every reported point must sit on the entry surface of its collider (checked
// with the independent contact test behind OverlapSphere; it rounds box edges by the collision
// margin, hence the 2 cm allowance).
TEST_F(QueryTest, RandomRaysAgreeWithTheFullWalkAndLandOnSurfaces) {
    // A fixed seed repeats the same room on every run of one build. Adding, removing or reordering
    // draws changes all later shapes and rays.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-8.0f, 8.0f), size(0.3f, 2.5f), angle(0.0f, 360.0f);
    for (int i = 0; i < 60; ++i) {
        auto* go = Make("Shape" + std::to_string(i), {pos(rng), pos(rng), pos(rng)});
        go->transform()->SetRotation(EulerDegrees({angle(rng), angle(rng), angle(rng)}));
        switch (i % 3) {
            case 0:
                go->AddComponent<BoxCollider>()->SetSize({size(rng), size(rng), size(rng)});
                // Stretches boxes along one local axis only, on top of their rotation; spheres and
                // capsules keep unit scale.
                go->transform()->SetLocalScale({1.0f, size(rng), 1.0f});
                break;
            case 1:
                go->AddComponent<SphereCollider>()->SetRadius(size(rng) * 0.5f);
                break;
            case 2: {
                auto* cap = go->AddComponent<CapsuleCollider>();
                cap->SetRadius(size(rng) * 0.3f);
                // Drawn independently of the radius, so the height (0.6 to 5) can be less than
                // twice the radius (0.09 to 0.75).
                cap->SetHeight(size(rng) * 2.0f);
                break;
            }
        }
    }
    // Adds colliders that belong to a body, so the comparison covers more than static shapes.
    auto* cart = Make("Cart", {0, 0, 0});
    cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Make("Wheel", {1, 0, 0}, cart->transform())->AddComponent<SphereCollider>();
    Make("Bed", {-1, 0.5f, 0}, cart->transform())->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 1});

    int hitCount = 0;
    for (int i = 0; i < 300; ++i) {
        // Origins range up to 16 from the centre on each axis and targets up to 8, so most rays
        // head into the room from outside or near its border. An origin may still lie inside a
        // shape, which that ray then does not report.
        Vector3 origin(pos(rng) * 2.0f, pos(rng) * 2.0f, pos(rng) * 2.0f);
        Vector3 target(pos(rng), pos(rng), pos(rng));
        // Too short a span gives a poorly defined direction, and a zero one would give NaN.
        if (glm::distance(target, origin) < 0.1f) continue;
        Vector3 dir = glm::normalize(target - origin);
        Ray ray{origin, dir};
        auto first = Physics::Raycast(ray);
        auto all = Physics::RaycastAll(ray);
        ASSERT_EQ(first.has_value(), !all.empty()) << i;
        if (!first) continue;
        ++hitCount;
        EXPECT_EQ(first->collider, all.front().collider) << i;
        EXPECT_NEAR(first->distance, all.front().distance, 1e-4f) << i;
        // Distances must not fall, and the inner loop compares with every earlier hit so that no
        // collider is reported twice.
        for (size_t k = 1; k < all.size(); ++k) {
            EXPECT_LE(all[k - 1].distance, all[k].distance);
            for (size_t m = 0; m < k; ++m) EXPECT_NE(all[m].collider, all[k].collider);
        }
        for (const RaycastHit& h : all) {
            auto near = Physics::OverlapSphere(h.point, 0.02f);
            EXPECT_NE(std::find(near.begin(), near.end(), h.collider), near.end())
                << i << " " << h.gameObject()->Name() << " point off its surface";
            // Steps 3 cm back along the normal and probes with a 1 cm sphere, which leaves a 2 cm
            // gap to the surface. If the collider still overlaps there, the point was not where
            // the ray entered it.
            auto before = Physics::OverlapSphere(h.point + h.normal * 0.03f, 0.01f);
            EXPECT_EQ(std::find(before.begin(), before.end(), h.collider), before.end())
                << i << " " << h.gameObject()->Name() << " the ray was already inside";
            EXPECT_NEAR(glm::length(h.normal), 1.0f, 1e-4f);
            EXPECT_LT(glm::dot(h.normal, dir), 0.0f) << "normals face the ray";
        }
    }
    // Rays that miss skip the checks above, so without this an almost empty room would pass.
    EXPECT_GT(hitCount, 100) << "the room is cluttered enough to test something";
}
