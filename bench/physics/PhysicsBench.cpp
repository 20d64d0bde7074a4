// Fixed-step and query cost of a busy room: 2,000 static colliders and 200 dynamic bodies.
// Build Release; run bench_physics.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace engine;

namespace {

// Fills a scene with a floor, a grid of fixed colliders and a set of moving bodies, then times
// simulation steps and raycasts against it, in 3D and again in 2D. The constructors of Room and
// Room2D reset the global runtime, so only one room can be in use at a time. Step benchmarks
// scatter the bodies again every 90 steps with the clock paused. Ray benchmarks use a room without
// bodies, take one step, and prepare their rays before timing.
struct Room {
    std::vector<Rigidbody*> bodies;
    // The fixed seed gives the same room on each run of a build. The ray benchmarks go on drawing
    // from this generator, so a change in how many numbers the room uses also changes their rays.
    std::mt19937 rng{7};

    // The floor counts as one of the statics, so 2000 gives 1999 grid objects: 50 to a row in 40
    // rows, the last row one short.
    explicit Room(int statics, int dynamics) {
        Runtime::Get().Reset();
        Log::SetEcho(false);
        // A floor, then a field of crates and posts on a 50 x 40 grid (2 units apart).
        auto* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({50, -0.5f, 40});
        floor->AddComponent<BoxCollider>()->SetSize({120, 1, 100});
        std::uniform_real_distribution<float> h(0.2f, 1.5f);
        for (int i = 0; i < statics - 1; ++i) {
            auto* go = GameObject::Create("Static");
            float height = h(rng);
            // The column is i % 50 and the row i / 50, so i = 124 stands at x = 48, z = 4. Raising
            // the centre by half the height puts the base of a box at y = 0, which is the floor's
            // top (-0.5 plus half of 1).
            go->transform()->SetPosition({float(i % 50) * 2.0f, height * 0.5f, float(i / 50) * 2.0f});
            if (i % 3 == 0)
                go->AddComponent<SphereCollider>()->SetRadius(0.4f);
            else
                go->AddComponent<BoxCollider>()->SetSize({0.8f, height, 0.8f});
        }
        for (int i = 0; i < dynamics; ++i) {
            auto* go = GameObject::Create("Body");
            if (i % 2)
                go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            else
                go->AddComponent<SphereCollider>()->SetRadius(0.3f);
            bodies.push_back(go->AddComponent<Rigidbody>());
        }
        // Bodies have been given no position until this call. With no dynamics it draws no random
        // numbers.
        Scatter();
    }

    // Throws every body back into the air over the field, so steps keep having work to do.
    void Scatter() {
        // The x and z ranges match the grid, whose last column is at 49 * 2 = 98 and last row at
        // 39 * 2 = 78. The lowest y, 2, is above the tallest box at 1.5.
        std::uniform_real_distribution<float> x(0.0f, 98.0f), z(0.0f, 78.0f), y(2.0f, 6.0f), v(-3.0f, 3.0f);
        for (Rigidbody* rb : bodies) {
            // Braces fix the order of the draws as x, y, z. Arguments in parentheses could be
            // evaluated in another order and give a different scatter.
            rb->transform()->SetPosition({x(rng), y(rng), z(rng)});
            rb->SetVelocity({v(rng), v(rng), v(rng)});
            // A body that has come to rest may be asleep, and would then add little to the cost of
            // a step.
            rb->WakeUp();
        }
    }
};

void BM_FixedStep(benchmark::State& state) {
    Room room(2000, 200);
    int steps = 0;
    for (auto _ : state) {
        Physics::Simulate(1.0f / 60.0f);
        // 90 steps of 1/60 s are 1.5 s of simulated time.
        if (++steps % 90 == 0) {
            state.PauseTiming();
            room.Scatter();
            state.ResumeTiming();
        }
    }
    Runtime::Get().Reset();
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Room room(2000, 0);
    Physics::Simulate(1.0f / 60.0f);
    std::vector<Ray> rays;
    std::uniform_real_distribution<float> x(0.0f, 98.0f), z(0.0f, 78.0f), d(-1.0f, 1.0f);
    for (int i = 0; i < 1024; ++i) {
        // Tap-like rays: from a camera height down into the field at an angle.
        Vector3 origin(x(room.rng), 12.0f, z(room.rng));
        // The y part is fixed at -1.5, so the vector can't be zero when normalised and the ray
        // always descends. From height 12 it reaches the floor within about 16.5 units, well under
        // the limit of 100.
        Vector3 dir = glm::normalize(Vector3(d(room.rng), -1.5f, d(room.rng)));
        rays.push_back({origin, dir});
    }
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        // Masking with 1023 wraps the index only because there are exactly 1024 rays, a power of
        // two. Both numbers must change together.
        auto hit = Physics::Raycast(rays[i++ & 1023], 100.0f);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    // The index rises once per cast, so it is also the number of casts.
    state.counters["hit_ratio"] = double(hits) / double(i);
    Runtime::Get().Reset();
}
BENCHMARK(BM_Raycast);

void BM_RaycastLevelWide(benchmark::State& state) {
    // Long rays across the whole field, near the ground, with no distance limit.
    Room room(2000, 0);
    Physics::Simulate(1.0f / 60.0f);
    std::vector<Ray> rays;
    std::uniform_real_distribution<float> z(0.0f, 78.0f);
    // Rays start at x = -5, outside the grid, and run along the rows. They drift 0.02 in z per
    // unit of x, about 2 units by the far side, so a ray can cross from one row towards the next.
    for (int i = 0; i < 1024; ++i)
        rays.push_back({Vector3(-5.0f, 0.3f, z(room.rng)), glm::normalize(Vector3(1, 0, 0.02f))});
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(rays[i++ & 1023]));
    Runtime::Get().Reset();
}
BENCHMARK(BM_RaycastLevelWide);

// The same room flattened into the x-y plane for the 2D world.
struct Room2D {
    std::vector<Rigidbody2D*> bodies;
    std::mt19937 rng{5};

    explicit Room2D(int statics, int dynamics) {
        Runtime::Get().Reset();
        Log::SetEcho(false);
        auto* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({50, -0.5f, 0});
        floor->AddComponent<BoxCollider2D>()->SetSize({120, 1});
        for (int i = 0; i < statics - 1; ++i) {
            auto* go = GameObject::Create("Static");
            // Rows become heights here: i = 124 stands at x = 48, y = 6, and the top row is at y =
            // 80.
            go->transform()->SetPosition({float(i % 50) * 2.0f, float(i / 50) * 2.0f + 2.0f, 0});
            if (i % 3 == 0)
                go->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
            else
                go->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.8f});
        }
        for (int i = 0; i < dynamics; ++i) {
            auto* go = GameObject::Create("Body");
            go->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
            bodies.push_back(go->AddComponent<Rigidbody2D>());
        }
        Scatter();
    }

    void Scatter() {
        // The drawn y is snapped to an odd height between the even rows: 5.3 gives floor(2.65) * 2
        // + 1 = 5. Posts reach 0.4 from their centre and bodies 0.25, so a body placed 1 unit from
        // a row does not start inside a post.
        std::uniform_real_distribution<float> x(0.0f, 98.0f), y(2.0f, 80.0f), v(-3.0f, 3.0f);
        for (Rigidbody2D* rb : bodies) {
            // Between the rows of the field, so they fall through it bouncing.
            rb->transform()->SetPosition({x(rng), std::floor(y(rng) / 2.0f) * 2.0f + 1.0f, 0});
            rb->SetVelocity({v(rng), v(rng)});
            rb->WakeUp();
        }
    }
};

void BM_FixedStep2D(benchmark::State& state) {
    Room2D room(2000, 200);
    int steps = 0;
    for (auto _ : state) {
        Physics2D::Simulate(1.0f / 60.0f);
        if (++steps % 90 == 0) {
            state.PauseTiming();
            room.Scatter();
            state.ResumeTiming();
        }
    }
    Runtime::Get().Reset();
}
BENCHMARK(BM_FixedStep2D)->Unit(benchmark::kMicrosecond);

void BM_Raycast2D(benchmark::State& state) {
    Room2D room(2000, 0);
    Physics2D::Simulate(1.0f / 60.0f);
    std::vector<std::pair<Vector2, Vector2>> rays;
    std::uniform_real_distribution<float> x(0.0f, 98.0f), a(0.0f, 6.2831853f);
    for (int i = 0; i < 1024; ++i) {
        float t = a(room.rng);
        // Only the cosine of the angle is used, so x slopes between -0.3 and 0.3 for each unit
        // down. The start at 90 is above the top row, and even the steepest slope gets down to y =
        // 0 in about 94 units, inside the limit of 100.
        rays.push_back({Vector2(x(room.rng), 90.0f), Vector2(std::cos(t) * 0.3f, -1.0f)});
    }
    size_t i = 0;
    for (auto _ : state) {
        auto& r = rays[i++ & 1023];
        benchmark::DoNotOptimize(Physics2D::Raycast(r.first, r.second, 100.0f));
    }
    Runtime::Get().Reset();
}
BENCHMARK(BM_Raycast2D);

}  // namespace
