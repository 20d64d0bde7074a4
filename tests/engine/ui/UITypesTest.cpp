/*
 * Builds single components from JSON by their registered type name, without loading a scene, and
 * checks that the underscore-prefixed keys reach the matching getters. The helper looks the class
 * up, creates an instance, decodes the fields into it and only then attaches it to a game object.
 * A minimal decode context stands in for the scene loader: it resolves no references or assets and
 * keeps the error text for the test output.
 */
#include "UITestSupport.h"
#include "engine/meta/Codec.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"

#include <nlohmann/json.hpp>

namespace engine::ui::testing {
namespace {

// Decodes fields without references or assets (what a scene file gives a new component).
class PlainContext : public meta::DecodeContext {
public:
    std::string error;
    // Keeps the first failure only, prefixed with the key where it happened. The prefix makes the
    // text non-empty even for an empty message, which Failed() relies on.
    void Fail(std::string message) override {
        if (error.empty()) error = KeyPath() + ": " + message;
    }
    bool Failed() const override { return !error.empty(); }
    // Runs the work at once: a single component has no later objects to wait for.
    void Defer(std::function<bool(DecodeContext&)> fn) override { fn(*this); }
    GameObject* FindById(const std::string&) override { return nullptr; }
    std::shared_ptr<void> LoadAsset(const std::string&, const meta::TypeDesc&) override { return nullptr; }
};

// Returns null if the type is unknown or is not a T, so callers assert on the result before using
// it. The returned pointer is a borrowed one; the game object owns the component.
template <typename T>
T* FromFile(GameObject* go, const char* type, const char* json) {
    const meta::ClassInfo* cls = meta::Registry::Get().FindClass(type);
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and so
    // cannot be used in a function that returns one. Hence the explicit return below.
    EXPECT_NE(cls, nullptr) << type;
    if (!cls) return nullptr;
    auto obj = cls->Create();
    auto* c = dynamic_cast<T*>(obj.get());
    EXPECT_NE(c, nullptr) << type;
    PlainContext ctx;
    EXPECT_TRUE(meta::DecodeFields(*cls, obj.get(), nlohmann::json::parse(json), ctx)) << ctx.error;
    // Ownership passes to the game object here; c still points to the same instance.
    go->AttachComponent(std::unique_ptr<Component>(static_cast<Component*>(obj.release())));
    return c;
}

using UiTypesTest = UITest;

TEST_F(UiTypesTest, SceneFilesSetComponentFieldsByName) {
    RegisterTypes();
    RegisterTypes();  // harmless twice
    Canvas* canvas = MakeCanvas();
    GameObject* go = MakeRect("Label", canvas, {0, 0}, {200, 50})->gameObject();
    auto* text = FromFile<Text>(go, "Text",
                                R"({"_text": "Hi <b>there</b>", "_fontSize": 30, "_alignment": "MiddleCenter",
                                    "_color": "#ff000080", "_bestFit": true})");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->ShownText(), "Hi there");
    EXPECT_EQ(text->FontSize(), 30);
    EXPECT_EQ(text->Alignment(), TextAnchor::MiddleCenter);
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(text->GetColor().a, 128.0f / 255.0f, 1e-3f);
    EXPECT_TRUE(text->ResizeTextForBestFit());
    EXPECT_FALSE(text->GetMesh().Empty());

    GameObject* row = MakeRect("Row", canvas, {0, 0}, {200, 50})->gameObject();
    auto* group = FromFile<HorizontalLayoutGroup>(
        row, "HorizontalLayoutGroup", R"({"_spacing": 6, "_padding": {"left": 4, "top": 2}, "_childForceExpandWidth": false})");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Spacing(), 6.0f);
    EXPECT_EQ(group->Padding().left, 4.0f);
    EXPECT_FALSE(group->ChildForceExpandWidth());

    auto* button = FromFile<Button>(row, "Button", R"({"_interactable": false})");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->Interactable());
    // Methods must be found by name too, since a scene's OnClick entries give the method as a
    // string.
    EXPECT_NE(meta::Registry::Get().FindClass("Button")->FindMethod("Press"), nullptr);
    // Graphic has to be registered, as the lookup is dereferenced, yet a file may not create one
    // directly.
    EXPECT_FALSE(meta::Registry::Get().FindClass("Graphic")->CanCreate());
}

}  // namespace
}  // namespace engine::ui::testing
