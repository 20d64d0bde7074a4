/*
 * Gives camera tests an empty runtime, and short builders for a virtual camera and a brain. SetUp
 * and TearDown both reset the world and the axis provider, so a provider lambda that captured one
 * test's locals cannot be called by the next. A test builds its rigs first and then calls Frame,
 * which ticks the runtime so the brain can take up the chosen pose.
 */
#pragma once
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraInput.h"
#include "engine/camera/OrbitalCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

class CameraFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Runtime::Get().Reset();
        engine::CameraInput::ResetAxisProvider();
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        engine::CameraInput::ResetAxisProvider();
    }

    engine::VirtualCamera* Cam(const char* name, int priority, engine::Vector3 pos) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* cam = go->AddComponent<engine::VirtualCamera>();
        cam->SetPriority(priority);
        return cam;
    }
    // The default blend's duration of 1.0 spans four default frames of 0.25.
    engine::CameraBrain* Brain(engine::CameraBlendDefinition blend = {engine::CameraBlendStyle::Linear, 1.0f}) {
        auto* brain = engine::GameObject::Create("Main Camera")->AddComponent<engine::CameraBrain>();
        brain->SetDefaultBlend(blend);
        return brain;
    }
    /// Frames of a quarter second: exact in binary, so progress reads exactly.
    static void Frame(int count = 1, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) engine::Runtime::Get().Tick(dt);
    }
};
