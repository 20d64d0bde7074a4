/*
 * Gives physics tests a reset engine world, short builders for objects with colliders, and a
 * component that records callbacks as text. SetUp puts the process-wide runtime, log, time and
 * physics settings into a known state, so a derived fixture that overrides it has to call it
 * before its own work. The builders hand back raw pointers into that world, which the next runtime
 * reset ends. Listener appends to a journal supplied by the test, so entries stand in the order
 * the callbacks arrived.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A clean world per test; frames run the fixed step exactly once each.
class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        engine::Log::SetEcho(false);
        engine::Log::ClearHistory();
        engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
        engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
        engine::Physics::SetQueriesHitTriggers(true);
        engine::Physics::SetAutoSimulation(true);
        // Covers both orders of a pair and each layer with itself, so no ignored pair carries over
        // from an earlier test.
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b) engine::Physics::IgnoreLayerCollision(a, b, false);
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        engine::Log::SetEcho(true);
    }
    static void Frame(int n = 1) {
        // Matches the fixed step set in SetUp; a test that changes that step loses the one-to-one
        // pairing.
        for (int i = 0; i < n; ++i) engine::Runtime::Get().Tick(1.0f / 60.0f);
    }

    static engine::GameObject* Make(const std::string& name, const engine::Vector3& pos,
                                    engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, parent);
        // Set after parenting, so pos is a world position even for a child.
        go->transform()->SetPosition(pos);
        return go;
    }
    static engine::BoxCollider* Box(const std::string& name, const engine::Vector3& pos,
                                    const engine::Vector3& size = engine::Vector3(1.0f), int layer = 0) {
        auto* go = Make(name, pos);
        go->SetLayer(layer);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }
    static engine::SphereCollider* Ball(const std::string& name, const engine::Vector3& pos,
                                        float radius = 0.5f) {
        auto* sphere = Make(name, pos)->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(radius);
        return sphere;
    }
    static engine::Ray RayAt(const engine::Vector3& origin, const engine::Vector3& dir) {
        // A zero dir would normalise to NaN, so tests of such rays build engine::Ray directly.
        return engine::Ray{origin, glm::normalize(dir)};
    }
};

// Writes every physics callback it hears as "<object>:<Call>:<other object>" into a journal.
class Listener : public engine::Component, public engine::ITriggerHandler, public engine::ICollisionHandler {
public:
    Listener(std::vector<std::string>* journal) : journal(journal) {}
    // Not owned and used without a null check; it must outlive the listener. Several listeners may
    // share one.
    std::vector<std::string>* journal;
    std::function<void(Listener*, engine::Collider*)> onTriggerEnter;
    std::function<void(Listener*, const engine::Collision&)> onCollisionEnter;
    std::vector<engine::Collision> collisions;  // copies of what OnCollisionEnter heard

    void OnTriggerEnter(engine::Collider* other) override {
        Note("TriggerEnter", other);
        if (onTriggerEnter) onTriggerEnter(this, other);
    }
    void OnTriggerStay(engine::Collider* other) override { Note("TriggerStay", other); }
    void OnTriggerExit(engine::Collider* other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Note("CollisionEnter", c.collider);
        // Stored before the hook runs, so the hook already finds this collision at the back.
        collisions.push_back(c);
        if (onCollisionEnter) onCollisionEnter(this, c);
    }
    void OnCollisionStay(const engine::Collision& c) override { Note("CollisionStay", c.collider); }
    void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", c.collider); }

private:
    void Note(const char* what, engine::Collider* other) {
        // Needs both objects still readable, on exit calls too. Gives for example
        // "Crate:TriggerEnter:Zone".
        journal->push_back(gameObject()->Name() + ":" + what + ":" + other->gameObject()->Name());
    }
};
