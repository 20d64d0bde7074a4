/*
 * Gives each scene test a known engine state: the test types registered, the test content as the
 * only root, a silent log and an empty journal. TearDown resets the runtime and restores the roots
 * and the log echo for the next test.
 */
#pragma once
#include "TestTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

struct SceneFixture : ::testing::Test {
    void SetUp() override {
        scenetest::RegisterTestTypes();
        engine::AssetDatabase::Get().SetRoots({BQ_TEST_CONTENT_DIR});
        engine::Log::SetEcho(false);
        scenetest::Journal().clear();
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        engine::AssetDatabase::Get().SetRoots(engine::AssetDatabase::DefaultRoots());
        engine::Log::SetEcho(true);
    }
    static void Frame() { engine::Runtime::Get().Tick(1.0f / 60.0f); }
    static void Load(const std::string& name) {
        std::string error;
        /* A failed assert returns from Load only, so the calling test carries on. */
        ASSERT_TRUE(engine::SceneManager::LoadScene(name, &error)) << error;
    }
    template <typename T>
    static T* Get(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
};
