// Level1's shed drawn through the real renderer. With the door open, nothing of the front wall
// may show inside the doorway; with the door shut, no sunlight may reach the inside through a
// seam (a seam shows as a thin line brighter than the wall on both sides of it).
#include "tests/visual/VisualTest.h"

#include "app/RegisterTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 360;
const Color kBackground(0.55f, 0.70f, 0.85f, 1.0f);

class ShedVisual : public ::testing::Test {
protected:
    void SetUp() override {
        if (!visual::OpenWindow(kWidth, kHeight)) GTEST_SKIP() << "no offscreen GL window";
        app::RegisterAllTypes();
        Runtime::Get().Reset();
        Quality::Set(Quality::Count() - 1);
        std::string error;
        ASSERT_TRUE(SceneManager::LoadScene("Level1", &error)) << error;
        shed = GameObject::Find("Level/Shed");
        ASSERT_TRUE(shed);
        // Only the shed and the level's lights: the rest of the garden would stand in the way.
        for (Transform* child : shed->transform()->Parent()->Children()) {
            GameObject* go = child->gameObject();
            if (go != shed && !go->GetComponentInChildren<Light>()) go->SetActive(false);
        }
        for (const char* prop : {"Padlock", "FoxCub", "Celebration"})
            if (Transform* t = shed->transform()->Find(prop)) t->gameObject()->SetActive(false);
    }
    void TearDown() override { Runtime::Get().Reset(); }

    Vector3 InShed(Vector3 local) const { return shed->transform()->TransformPoint(local); }
    Camera* MakeCamera(Vector3 localPosition, Vector3 localTarget, float fov) {
        GameObject* go = GameObject::Create("Test Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(InShed(localPosition));
        go->transform()->LookAt(InShed(localTarget));
        auto* camera = go->AddComponent<Camera>();
        camera->SetBackgroundColor(kBackground);
        camera->SetFieldOfView(fov);
        return camera;
    }
    void Render(const std::string& name, std::vector<uint8_t>& rgba) {
        int w = 0, h = 0;
        ASSERT_TRUE(visual::RenderFrame(rgba, w, h, 3));
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        std::filesystem::create_directories(BQ_VISUAL_OUT);
        visual::SavePng(std::string(BQ_VISUAL_OUT) + "/" + name + ".png", rgba, w, h);
    }

    GameObject* shed = nullptr;
};

float Luminance(const std::vector<uint8_t>& rgba, int x, int y) {
    const uint8_t* p = &rgba[(size_t(y) * kWidth + size_t(x)) * 4];
    return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
}

TEST_F(ShedVisual, TheOpenDoorwayShowsNothingOfTheFrontWall) {
    // The front wall alone (its pieces stand at the front face, z < -1): through the doorway
    // the background must show everywhere.
    for (Transform* child : shed->transform()->Children())
        if (child->LocalPosition().z > -1.0f || child->gameObject()->Name() == "Door") child->gameObject()->SetActive(false);
    Camera* camera = MakeCamera({0.1f, 1.9f, -5.0f}, {0.0f, 1.3f, 0.0f}, 40.0f);
    std::vector<uint8_t> rgba;
    Render("level1_shed_doorway", rgba);

    // The opening on screen, inside both its front and its back outline (the jambs and the
    // lintel have depth); screen y runs up, rows run down.
    float left = -1e9f, right = 1e9f, bottom = -1e9f, top = 1e9f;
    for (float x : {-0.5f, 0.5f})
        for (float y : {0.0f, 2.0f})
            for (float z : {-1.3f, -1.2f}) {
                const Vector3 p = camera->WorldToScreenPoint(InShed({x, y, z}));
                if (x < 0) left = std::max(left, p.x); else right = std::min(right, p.x);
                if (y < 1) bottom = std::max(bottom, p.y); else top = std::min(top, p.y);
            }
    ASSERT_GT(right - left, 40.0f) << "the doorway is not in view";
    const uint8_t* sky = &rgba[(2 * size_t(kWidth) + 2) * 4];  // a corner far from the shed
    int wall = 0, firstX = -1, firstY = -1;
    const int rowEnd = std::min(kHeight, int(kHeight - bottom) - 3), columnEnd = std::min(kWidth, int(right) - 3);
    for (int y = std::max(0, int(kHeight - top) + 3); y < rowEnd; ++y)
        for (int x = std::max(0, int(left) + 3); x < columnEnd; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * kWidth + size_t(x)) * 4];
            const bool background =
                std::abs(p[0] - sky[0]) <= 3 && std::abs(p[1] - sky[1]) <= 3 && std::abs(p[2] - sky[2]) <= 3;
            if (!background && wall++ == 0) firstX = x, firstY = y;
        }
    EXPECT_EQ(wall, 0) << "pixels of the front wall inside the doorway, the first at " << firstX << ", " << firstY
                       << " (see level1_shed_doorway.png)";
}

TEST_F(ShedVisual, TheShutShedLetsNoSunlightInThroughASeam) {
    MakeCamera({0.0f, 0.9f, -1.0f}, {0.0f, 2.2f, 1.2f}, 75.0f);
    std::vector<uint8_t> rgba;
    Render("level1_shed_inside", rgba);
    // A pixel on a thin bright line is brighter than the pixels a few steps to both sides. A seam
    // is a line, so it has such a pixel next to it; a lone one is the tip of a narrow face
    // (without edge smoothing, a gable's apex can be one pixel between the roof's halves).
    constexpr int kStep = 3;
    constexpr float kBrighter = 30.0f;
    auto bright = [&](int x, int y) {
        if (x < kStep || y < kStep || x >= kWidth - kStep || y >= kHeight - kStep) return false;
        const float l = Luminance(rgba, x, y);
        const bool across = l - Luminance(rgba, x - kStep, y) > kBrighter && l - Luminance(rgba, x + kStep, y) > kBrighter;
        const bool along = l - Luminance(rgba, x, y - kStep) > kBrighter && l - Luminance(rgba, x, y + kStep) > kBrighter;
        return across || along;
    };
    int seam = 0;
    for (int y = kStep; y < kHeight - kStep; ++y)
        for (int x = kStep; x < kWidth - kStep; ++x) {
            if (!bright(x, y)) continue;
            bool line = false;
            for (int dy = -1; dy <= 1 && !line; ++dy)
                for (int dx = -1; dx <= 1 && !line; ++dx) line = (dx || dy) && bright(x + dx, y + dy);
            seam += line;
        }
    EXPECT_EQ(seam, 0) << "pixels of sunlit seams inside the shut shed (see level1_shed_inside.png)";
}

}  // namespace
