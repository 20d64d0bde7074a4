/*
 * Checks that the installed script hooks turn object paths into screen pixels and that the "text"
 * condition reads labels. The fixture opens a headless backend, installs the bindings on it and
 * creates a scene with a camera; the tests then go through script::Hooks() and ScriptConditions as
 * a script would. A failed lookup gives a reason instead of a point, and the tests check that
 * reason as well.
 */
#include "app/FrameBackend.h"
#include "app/ScriptBindings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/script/ScriptConditions.h"
#include "engine/script/ScriptHooks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A camera at the origin looking down +z over a 1920x1080 screen, and a screen-space canvas.
class ScriptBindingsTest : public ::testing::Test {
protected:
    std::unique_ptr<app::FrameBackend> backend = app::MakeHeadlessBackend();
    Camera* camera = nullptr;

    // The backend is opened before the bindings receive it, and the new scene is made active
    // before the camera is created, so that the camera belongs to it.
    void SetUp() override {
        Log::SetEcho(false);
        Runtime::Get().Reset();
        backend->Open({});
        app::InstallScriptBindings(*backend);
        Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("Probe"));
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
    }
    // The bindings were given the backend by reference. They are removed here, while the backend
    // is still alive; it goes only when the fixture itself is destroyed.
    void TearDown() override {
        Runtime::Get().Reset();
        app::RemoveScriptBindings();
        Log::SetEcho(true);
    }
    // Returns "x,y" for a found point and the lookup's reason otherwise, so one string comparison
    // serves both outcomes. Whole coordinates print without decimals, as in "960,540".
    static std::string Where(const script::PointLookup& lookup, const std::string& path) {
        std::string whyNot;
        auto p = lookup(path, whyNot);
        return p ? fmt::format("{},{}", p->x, p->y) : whyNot;
    }
};

TEST_F(ScriptBindingsTest, ObjectsAreTappedWhereTheyAreDrawn) {
    GameObject* chest = GameObject::Create("Chest");
    chest->transform()->SetPosition({0, -1, 10});  // pivot on the floor, below the middle
    // The lid sits 1 above a pivot at y = -1, so its centre is at (0, 0, 10), straight ahead of
    // the camera. That projects to the middle of the screen, 960,540; the chest's bare pivot would
    // land lower.
    CreatePrimitive(PrimitiveType::Cube, "Lid", chest->transform())->transform()->SetLocalPosition({0, 1, 0});
    GameObject::Create("Ghost")->transform()->SetPosition({0, 0, -5});
    GameObject* hidden = GameObject::Create("Hidden");
    // Placed in front of the camera, so being inactive is the only reason left for the lookup to
    // fail.
    hidden->transform()->SetPosition({0, 0, 5});
    hidden->SetActive(false);

    const auto& lookup = script::Hooks().objectScreenPoint;
    EXPECT_EQ(Where(lookup, "Chest"), "960,540");
    EXPECT_NE(Where(lookup, "Ghost").find("behind the camera"), std::string::npos);
    EXPECT_NE(Where(lookup, "Hidden").find("inactive"), std::string::npos);
    // The parent exists here, yet the message must quote the full path that was asked for.
    EXPECT_NE(Where(lookup, "Chest/Nope").find("no scene object at Chest/Nope"), std::string::npos);
    camera->SetEnabled(false);
    EXPECT_NE(Where(lookup, "Chest").find("no camera"), std::string::npos);
}

TEST_F(ScriptBindingsTest, UiElementsAndLabelsAreFoundThroughTheirCanvas) {
    GameObject* hud = GameObject::CreateUI("HUD");
    hud->AddComponent<ui::Canvas>();  // 1280x720 reference, so 1.5 pixels per unit here
    GameObject* gems = GameObject::CreateUI("Gems", hud->transform());
    auto* rect = static_cast<RectTransform*>(gems->transform());
    rect->SetAnchoredPosition({100, -40});
    rect->SetSizeDelta({80, 40});
    gems->AddComponent<ui::Text>()->SetText("12 gems");
    GameObject::Create("Loose");

    // Offsets are scaled by 1.5 from the screen's middle: x = 960 + 100 * 1.5 = 1110 and y = 540 -
    // 40 * 1.5 = 480, with y counted upwards from the bottom.
    EXPECT_EQ(Where(script::Hooks().uiScreenPoint, "HUD/Gems"), "1110,480");
    EXPECT_NE(Where(script::Hooks().uiScreenPoint, "Loose").find("not a UI element"), std::string::npos);

    auto check = [](const std::string& path, const std::string& text) {
        return script::ScriptConditions::Evaluate({"text", {path, text}, "text"});
    };
    EXPECT_TRUE(check("HUD/Gems", "12 gems").met);
    const auto wrong = check("HUD/Gems", "13 gems");
    EXPECT_FALSE(wrong.met);
    // The actual value comes back in quotes, which sets the label's text apart from messages such
    // as the one below.
    EXPECT_EQ(wrong.actual, "\"12 gems\"");
    // Only the named object is looked at: HUD has a child with a Text but none of its own.
    EXPECT_NE(check("HUD", "x").actual.find("HUD has no Text"), std::string::npos);
}

}  // namespace
