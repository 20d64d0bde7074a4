// Localised labels placed by scene files: filled when they wake, refilled on every switch, gone
// from the service once destroyed.
#include "LangFixture.h"

#include "engine/core/GameObject.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "game/localization/LocalizationTypes.h"
#include "game/localization/LocalizedText.h"

using game::Lang;
using game::LanguageCode;

namespace {

class LocalizedTextTest : public LangFixture {
protected:
    // The component types must be registered before a scene is loaded, since the scene file refers
    // to them by name.
    void SetUp() override {
        LangFixture::SetUp();
        engine::scene::RegisterTypes();
        engine::ui::RegisterTypes();
        game::localization::RegisterTypes();
        // The four labels cover a key without a sheet, a key found only through a fallback, a
        // sheet that does not hold the key, and an object that starts inactive.
        Write("scenes/LangProbe.json", R"({ "objects": [
            { "id": "hud", "name": "HUD", "rectTransform": {}, "components": [ { "type": "Canvas" } ],
              "children": [
                { "id": "title", "name": "Title", "rectTransform": {},
                  "components": [ { "type": "Text" }, { "type": "LocalizedText", "Key": "TITLE" } ] },
                { "id": "shared", "name": "Shared", "rectTransform": {},
                  "components": [ { "type": "Text", "_text": "placeholder" },
                                  { "type": "LocalizedText", "Key": "ONLY_EN", "Sheet": "Interface" } ] },
                { "id": "wrongSheet", "name": "WrongSheet", "rectTransform": {},
                  "components": [ { "type": "Text" }, { "type": "LocalizedText", "Key": "TITLE", "Sheet": "Items" } ] },
                { "id": "later", "name": "Later", "active": false, "rectTransform": {},
                  "components": [ { "type": "Text" }, { "type": "LocalizedText", "Key": "TITLE" } ] } ] } ] })");
    }
    // Inactive objects are found too, which the check on "HUD/Later" needs. A wrong path fails the
    // test and yields an empty string instead of a crash, but an object that is found must carry a
    // `Text`.
    static std::string TextOf(const char* path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<engine::ui::Text>()->GetText() : std::string();
    }
};

TEST_F(LocalizedTextTest, LabelsFillOnWakeAndRefillOnSwitch) {
    RunOnDevice("de_DE");
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadScene("LangProbe", &error)) << error;
    EXPECT_EQ(TextOf("HUD/Title"), "Hallo");
    EXPECT_EQ(TextOf("HUD/Shared"), "Geteilt");
    EXPECT_EQ(TextOf("HUD/WrongSheet"), "#!#TITLE#!#");
    EXPECT_EQ(TextOf("HUD/Later"), "");  // not awake yet

    ASSERT_TRUE(Lang::SwitchLanguage(LanguageCode::FR, false));
    EXPECT_EQ(TextOf("HUD/Title"), "Bonjour");
    EXPECT_EQ(TextOf("HUD/Shared"), "English only");  // neither French cell is filled: the English text

    // The label slept through the switch to French, so on waking it must read the current language
    // and not the one the scene was loaded in.
    engine::GameObject::Find("HUD/Later")->SetActive(true);
    EXPECT_EQ(TextOf("HUD/Later"), "Bonjour");

    // A destroyed label leaves the service; the next switch touches only the living ones.
    engine::DestroyImmediate(engine::GameObject::Find("HUD/Title"));
    // A destroyed label still held by the service would be called during this switch.
    ASSERT_TRUE(Lang::SwitchLanguage(LanguageCode::EN, false));
    EXPECT_EQ(TextOf("HUD/Later"), "Hello");
    EXPECT_EQ(TextOf("HUD/Shared"), "English only");
}

// The key is set after the component is added, so the label needs this one explicit `Localize`
// call. The later switch refills it without help, which shows that a label made in code is
// registered with the service as well.
TEST_F(LocalizedTextTest, ALabelMadeInCodeFillsOnceItsKeyIsSet) {
    engine::GameObject* go = engine::GameObject::CreateUI("Label");
    auto* text = go->AddComponent<engine::ui::Text>();
    auto* localized = go->AddComponent<game::LocalizedText>();
    localized->Key = "TWO_LINES";
    localized->Localize();
    EXPECT_EQ(text->GetText(), "One\nTwo");
    Lang::SwitchLanguage(LanguageCode::DE, false);
    EXPECT_EQ(text->GetText(), "Eins\nZwei");
}

}  // namespace
