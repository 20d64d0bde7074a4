/*
 * Loads a menu written purely as JSON and checks that it works like one built in code: references
 * between objects resolve, and a tap on the button runs the click action listed in the file. The
 * fixture writes the text into a temporary folder and registers that folder as an asset root,
 * which lets the test load the scene by its bare name. Input then goes through injected touches,
 * so canvas, ray caster, button and label are exercised together.
 */
#include "UITestSupport.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPaths.h"
#include "engine/ui/UITypes.h"

#include <filesystem>
#include <fstream>

namespace engine::ui::testing {
namespace {

// A menu as designers write it: a canvas, a button whose click sets a label, a scroll view.
constexpr const char* kMenu = R"({
  "objects": [
    { "id": "canvas", "name": "Menu", "rectTransform": {},
      "components": [ { "type": "Canvas", "_sortOrder": 2 }, { "type": "GraphicRaycaster" } ],
      "children": [
        { "id": "play", "name": "Play",
          "rectTransform": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 80], "anchoredPosition": [0, 100] },
          "components": [
            { "type": "Image", "_color": "#3c8c50" },
            { "type": "Button", "_targetGraphic": { "ref": "play", "component": "Image" },
              "OnClick": [ { "target": { "ref": "status" }, "component": "Text", "method": "SetText", "arg": "Clicked" } ] } ] },
        { "id": "status", "name": "Status",
          "rectTransform": { "sizeDelta": [400, 40], "anchoredPosition": [0, -100] },
          "components": [ { "type": "Text", "_text": "Waiting", "_fontSize": 24, "_alignment": "MiddleCenter" } ] },
        { "id": "list", "name": "List", "rectTransform": { "sizeDelta": [300, 100], "anchoredPosition": [0, -250] },
          "components": [ { "type": "Image" }, { "type": "RectMask2D" },
                          { "type": "ScrollRect", "_horizontal": false, "_content": { "ref": "content" } } ],
          "children": [ { "id": "content", "name": "Content",
                          "rectTransform": { "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 400] },
                          "components": [ { "type": "VerticalLayoutGroup", "_spacing": 4 } ] } ] } ] } ]
})";

class UiSceneFileTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        scene::RegisterTypes();
        // Unqualified lookup from this namespace finds engine::ui::RegisterTypes, a different
        // function from the scene one above.
        RegisterTypes();
        // The process id keeps test processes running at the same time out of each other's folder.
        root = std::filesystem::temp_directory_path() / ("bq-ui-scene-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "scenes");
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before anything loads it.
        std::ofstream(root / "scenes" / "UiMenu.json") << kMenu;
        AssetDatabase::Get().AddRoot(root.string());
    }
    void TearDown() override {
        AssetDatabase::Get().RemoveRoot(root.string());
        std::filesystem::remove_all(root);
        UITest::TearDown();
    }
    std::filesystem::path root;
};

TEST_F(UiSceneFileTest, LoadedMenuWorksWithTheWiringFromTheFile) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadScene("UiMenu", &error)) << error;
    RectTransform* play = FindElement("Menu/Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->gameObject()->GetComponent<Button>()->TargetGraphic(), play->gameObject()->GetComponent<Image>());
    auto* scroll = FindElement("Menu/List")->gameObject()->GetComponent<ScrollRect>();
    // A forward reference: the ScrollRect names "content" before the file has described that
    // child.
    EXPECT_EQ(scroll->Content(), FindElement("Menu/List/Content"));
    EXPECT_EQ(ShownTextOf(FindElement("Menu/Status")).value_or(""), "Waiting");

    Frame();
    // At scale 1 the centre is (640, 360) + (0, 100) = (640, 460). Tap runs two frames, one for
    // the press and one for the release.
    Tap(ScreenRectOf(play).Center());
    EXPECT_EQ(ShownTextOf(FindElement("Menu/Status")).value_or(""), "Clicked");
}

}  // namespace
}  // namespace engine::ui::testing
