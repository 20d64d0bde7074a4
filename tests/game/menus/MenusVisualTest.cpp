// Pictures of every menu screen and window through the real drawing path (an offscreen GL
// window), in English and in Japanese. Frames go to <build>/visual/menus_<screen>_<lang>.png for
// people to look at; the checks are coarse (the frame is not blank, no text is a missing key).
#include "tests/game/menus/MenusFixture.h"
#include "tests/visual/VisualTest.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/localization/Lang.h"
#include "game/menus/CountryView.h"
#include "game/menus/HUD.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/UICountrySelectScreen.h"
#include "game/menus/UILevelSelectScreen.h"
#include "game/persistence/SettingsManager.h"

#include <filesystem>
#include <set>

namespace menus_test {
namespace {

class MenusVisualTest : public MenusFixture {
protected:
    // The GL window comes first, because without one the skip returns before any of the world is
    // built. The camera comes last, because the base SetUp resets the runtime and makes the scene
    // it belongs in.
    void SetUp() override {
        if (!visual::OpenWindow(1280, 720)) GTEST_SKIP() << "no offscreen GL window";
        MenusFixture::SetUp();
        engine::GameObject::Create("Main Camera")
            ->AddComponent<engine::Camera>()
            ->SetBackgroundColor(engine::Color(0.55f, 0.75f, 0.8f, 1));
    }
    // Settles first so the picture shows the end state and not a window halfway open. `lang` must
    // be set by then, as it ends the file name: "start" in English gives menus_start_en.png.
    void Shot(const std::string& name) {
        Settle();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(visual::RenderFrame(rgba, w, h, 2));
        const std::string dir = BQ_VISUAL_OUT;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(visual::SavePng(dir + "/menus_" + name + "_" + lang + ".png", rgba, w, h));
        // Samples one pixel in 97 (a step of 388 bytes) and packs red, green and blue into one
        // number, leaving alpha out. A 1280 by 720 frame gives about 9,500 samples, of which more
        // than 20 must differ.
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4 * 97)
            colours.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
        EXPECT_GT(colours.size(), 20u) << name << " looks blank";
        for (auto* text : windowsRoot->gameObject()->GetComponentsInChildren<engine::ui::Text>())
            EXPECT_EQ(text->GetText().find("#!#"), std::string::npos) << text->gameObject()->Path();
    }
    std::string lang;
};

TEST_F(MenusVisualTest, EveryScreenInEnglishAndJapanese) {
    for (const char* code : {"en", "ja"}) {
        lang = code;
        SCOPED_TRACE(lang);
        // GoogleTest has already run SetUp once, so each round first undoes the previous one; the
        // last round is undone by GoogleTest's own TearDown. Japanese therefore starts from an
        // empty store too.
        TearDown();
        SetUp();
        // Has to follow SetUp, which switches to English and wipes the stored values set below.
        game::Lang::SwitchLanguage(code);
        engine::PlayerPrefs::SetInt("Level1", 1);
        engine::PlayerPrefs::SetInt("Level2", 1);
        game::CurrencyInitializer::CurrencyManager()->gemsBalance.Set(7);

        auto* menu = Open<game::MainMenuWindow>("MainMenu");
        ASSERT_TRUE(menu);
        Shot("start");
        menu->GoToChooseCountry();
        Shot("worldmap");
        menu->ChooseCountry(menu->CountrySelectScreen()->GetCountryWithID("africa"));
        Shot("levels");
        // With stand-in scenes for America's first two levels: next, locked, and not yet there.
        engine::AssetDatabase::Get().AddRoot(BQ_MENUS_TEST_CONTENT);
        for (const char* country : {"america", "bonus"}) {
            // The screens slide, so the way back must finish before the next country is chosen.
            menu->ReturnToCountrySelect();
            Settle();
            menu->ChooseCountry(menu->CountrySelectScreen()->GetCountryWithID(country));
            Shot(std::string("levels_") + country);
        }
        // Taken out again so the next language starts with the same assets as the first.
        engine::AssetDatabase::Get().RemoveRoot(BQ_MENUS_TEST_CONTENT);
        Open("ExitGame");
        Shot("exitgame");
        manager->CloseWindow("ExitGame");
        Open("MenuOptions");
        Shot("menuoptions");
        manager->CloseWindow("MenuOptions");
        game::CurrencyInitializer::CurrencyManager()->gemsBalance.ShowOperationWindow(
            game::Lang::Get("TITLE_RECEIVED_GEMS", game::ESheet::Interface), 3, nullptr);
        // Shot waits only for windows and sliding screens, so the gems window gets time of its
        // own: 0.6 s is int(36.5), or 36 frames.
        Seconds(0.6f);
        Shot("gems");
        manager->CloseAllSpawnedWindows();
        Settle();
        for (auto* t : windowsRoot->Children()) engine::DestroyImmediate(t->gameObject());

        auto* hud = Open<game::HUD>("HUD");
        ASSERT_TRUE(hud);
        hud->Show();
        hud->EnableBackButton();
        Shot("hud");
        Open("GameOptions");
        Shot("gameoptions");
        manager->CloseWindow("GameOptions");
        Open("Hint");
        Shot("hint");
        manager->CloseWindow("Hint");
        Open("Settings");
        Shot("settings");
        manager->CloseWindow("Settings");
        // Lets the first Settings window go before the values change, so the one opened next is
        // built up with both sounds off.
        Settle();
        game::SettingsManager::Instance()->SetSoundOn(false);
        game::SettingsManager::Instance()->SetMusicOn(false);
        Open("Settings");
        Shot("settings_off");
        manager->CloseWindow("Settings");
        Open("GameMessage");
        Shot("message");
    }
}

}  // namespace
}  // namespace menus_test
