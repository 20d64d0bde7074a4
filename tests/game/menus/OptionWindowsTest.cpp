// The in-level HUD and the option windows: button rules, where the back key goes, the settings
// the settings window changes and stores, and which windows stay open.
#include "tests/game/menus/MenusFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Quality.h"
#include "engine/render/Sprite.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/level/CameraFocusTarget.h"
#include "game/level/InputManager.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/menus/GameMessageWindow.h"
#include "game/menus/HUD.h"
#include "game/menus/SettingsWindow.h"
#include "game/menus/UIZoomSlider.h"
#include "game/persistence/SettingsManager.h"

namespace menus_test {
namespace {

using engine::PlayerPrefs;

// A bar that records what the HUD asks of it. It starts open, so a single switch closes it.
class FakeBar : public game::UIElement, public game::IInventoryBar {
public:
    bool IsOpened() const override { return opened; }
    // The count is needed beside the flag: one switch and three switches both leave the bar
    // closed.
    void SwitchInventory() override {
        opened = !opened;
        ++switches;
    }
    void DisableInventoryButton() override { buttonDisabled = true; }
    bool opened = true;
    int switches = 0;
    bool buttonDisabled = false;
};

class OptionWindowsTest : public MenusFixture {};

// Follows the HUD from its bare state on opening, through the hook a level calls, to the buttons
// that are turned on one by one.
TEST_F(OptionWindowsTest, HudOpensWithElementsHiddenAndTheLevelShowsThem) {
    auto* hud = Open<game::HUD>("HUD");
    ASSERT_TRUE(hud);
    Settle();
    engine::GameObject* root = hud->gameObject();
    EXPECT_FALSE(Shown(root, "BackButton"));
    EXPECT_FALSE(Shown(root, "TapToContinue"));
    EXPECT_TRUE(Shown(root, "HintButton"));
    EXPECT_FALSE(Shown(root, "StopHintButton"));
    // ActiveSelf looks at each element's own flag, so a hidden parent could not make this pass.
    for (auto* e : {hud->Inventory(), hud->TutorialText(), hud->TutorialFingers(), hud->SpriteItem(),
                    hud->DraggableItem()}) {
        ASSERT_TRUE(e);
        EXPECT_FALSE(e->gameObject()->ActiveSelf()) << e->gameObject()->Name();
    }

    game::Hooks().showHud();  // what Level.Play calls
    EXPECT_TRUE(hud->Inventory()->IsActive());
    EXPECT_TRUE(hud->TutorialText()->IsActive());
    EXPECT_TRUE(hud->TutorialFingers()->IsActive());
    EXPECT_FALSE(hud->SpriteItem()->IsActive());

    // The stop button is brought up first so that its disappearance below is the work of
    // EnableHintButton.
    hud->EnableStopHintButton();
    hud->DisableHintButton();
    EXPECT_TRUE(Shown(root, "StopHintButton"));
    hud->EnableHintButton();
    EXPECT_TRUE(Shown(root, "HintButton"));
    EXPECT_FALSE(Shown(root, "StopHintButton")) << "the hint button takes the stop button's place";
    // Goes through the hook and not the HUD object, so this also checks that the hook reaches the
    // open HUD.
    game::Hooks().enableBackButton(true);
    EXPECT_TRUE(Shown(root, "BackButton"));
    EXPECT_GT(hud->HintButtonPosition().y, hud->BackButtonPosition().y)
        << "the hint button is at the top, the back button at the bottom";
}

// Completing the level must hide the buttons and close the inventory bar, yet leave the HUD's back
// handling working.
TEST_F(OptionWindowsTest, CompletedLevelTakesTheButtonsAwayButTheBackKeyStillReachesTheLevel) {
    auto* hud = Open<game::HUD>("HUD");
    Settle();
    auto* bar = engine::GameObject::CreateUI("Bar", windowsRoot)->AddComponent<FakeBar>();
    hud->SetInventory(bar);
    // Opening the HUD leaves the back button hidden, so it is shown here to give the check after
    // completion something to prove.
    hud->EnableBackButton();
    hud->OnLevelCompleted();
    engine::GameObject* root = hud->gameObject();
    for (const char* b : {"BackButton", "HintButton", "StopHintButton", "SettingsButton"})
        EXPECT_FALSE(Shown(root, b)) << b;
    EXPECT_TRUE(bar->buttonDisabled);
    EXPECT_EQ(bar->switches, 1);
    EXPECT_FALSE(bar->opened);

    // With a level and nothing focused, its back handling opens the level's options.
    game::Level::CreateInstance(false);
    // Called directly because the button is hidden by now and the back key has to work without it.
    hud->OnBackButtonClick();
    Settle();
    EXPECT_EQ(Count("GameOptions"), 1u);
}

// Pressing Settings in either option window must replace that window and not stack Settings on top
// of it.
TEST_F(OptionWindowsTest, GameOptionsSettingsButtonLeavesOnlySettingsAboveTheHud) {
    Open<game::HUD>("HUD");
    Settle();
    auto* options = Open("GameOptions");
    Settle();
    Press(options->gameObject(), "Panel/SettingsButton");
    Settle();
    EXPECT_EQ(OpenIds(), (std::vector<std::string>{"HUD", "Settings"}));
    // OpenIds passes over closing windows, but this list does not, so a size of 2 shows that
    // GameOptions is really gone.
    EXPECT_EQ(manager->SpawnedWindows().size(), 2u);

    auto* menuOptions = Open("MenuOptions");
    Settle();
    Press(menuOptions->gameObject(), "Panel/SettingsButton");
    Settle();
    EXPECT_EQ(Count("MenuOptions"), 0u);
}

// Values are set before the window opens, then each button is pressed and checked against the
// manager, the label or the icon. Storing is checked separately, before and after closing.
TEST_F(OptionWindowsTest, SettingsShowTheCurrentValuesChangeAtOnceAndAreStoredOnClose) {
    game::SettingsManager* s = game::SettingsManager::Instance();
    s->SetMusicOn(true);
    s->SetSoundOn(false);
    s->SetTactileResponse(true);
    s->SetQuality(0);
    engine::Quality::Set(0);
    auto* window = Open<game::SettingsWindow>("Settings");
    ASSERT_TRUE(window);
    Settle();
    EXPECT_EQ(window->QualityButtonText()->GetText(), "Low");
    EXPECT_EQ(window->TactileButtonText()->GetText(), "Vibration: on");
    // Off is a picture of its own (a muted speaker, struck-through notes), fully opaque.
    auto& assets = engine::AssetDatabase::Get();
    const auto soundOn = assets.Load<engine::Sprite>("ui/icon_sound");
    const auto soundOff = assets.Load<engine::Sprite>("ui/icon_sound_off");
    const auto musicOn = assets.Load<engine::Sprite>("ui/icon_music");
    const auto musicOff = assets.Load<engine::Sprite>("ui/icon_music_off");
    // Without this, a picture that failed to load would be null and could match an icon that has
    // no sprite.
    ASSERT_TRUE(soundOff && musicOff);
    EXPECT_EQ(window->SoundButtonIcon()->GetSprite(), soundOff);
    EXPECT_EQ(window->MusicButtonIcon()->GetSprite(), musicOn);
    for (auto* icon : {window->SoundButtonIcon(), window->MusicButtonIcon()})
        EXPECT_FLOAT_EQ(icon->GetColor().a, 1.0f);

    // Each press moves one value from its start: quality 0 to 1, vibration on to off, sound off to
    // on. Music is pressed twice, on to off to on, so both of its pictures are seen.
    Press(window->gameObject(), "Panel/QualityButton");
    EXPECT_EQ(s->Quality(), 1);
    EXPECT_EQ(window->QualityButtonText()->GetText(), "Medium");
    Press(window->gameObject(), "Panel/TactileButton");
    EXPECT_FALSE(s->TactileResponse());
    EXPECT_EQ(window->TactileButtonText()->GetText(), "Vibration: off");
    Press(window->gameObject(), "Panel/SoundButton");
    EXPECT_TRUE(s->SoundOn());
    EXPECT_EQ(window->SoundButtonIcon()->GetSprite(), soundOn);
    Press(window->gameObject(), "Panel/MusicButton");
    EXPECT_EQ(window->MusicButtonIcon()->GetSprite(), musicOff);
    Press(window->gameObject(), "Panel/MusicButton");
    EXPECT_TRUE(s->MusicOn());
    EXPECT_EQ(window->MusicButtonIcon()->GetSprite(), musicOn);
    EXPECT_FALSE(PlayerPrefs::HasKey(game::SettingsManager::SETTINGS_KEY))
        << "nothing is stored before closing";

    // The whole string is compared, so the names and order of the stored fields matter as well as
    // the values. They are the results of the presses above: quality 1, vibration off, sound and
    // music on.
    Press(window->gameObject(), "Panel/BackButton");
    Settle();
    EXPECT_EQ(Count("Settings"), 0u);
    EXPECT_EQ(PlayerPrefs::GetString(game::SettingsManager::SETTINGS_KEY),
              R"({"Quality":1,"TactileResponse":false,"SoundOn":true,"MusicOn":true})");
}

// Listens through the log: each sound played is expected as a "PlaySound: " line, so the silent
// driver is enough and no audio device is needed.
TEST_F(OptionWindowsTest, ButtonsWindowsAndGemsAreHeard) {
    engine::AudioSystem::Init(engine::AudioDriver::Silent);
    game::SoundManager* sound = game::SoundManager::CreateInstance(false);
    auto clip = [](const char* name) { return engine::AudioClip::Create(name, std::vector<float>(441, 0.1f)); };
    // The names are what counts, as the expectations below compare clip names; the samples are
    // mere filler.
    sound->_persistentSounds = {clip("window_open"), clip("window_close"), clip("gem_gained"), clip("gem_spent")};
    sound->_buttonClickSounds = {clip("button_click_1")};
    Frames(1);
    // What was played since the last call, by clip name.
    auto heard = [this] {
        // The prefix "PlaySound: " is 11 characters long, so substr(11) leaves the clip name.
        // Clearing the log makes each call report only what is new, but it also takes those lines
        // away from LogCount.
        std::vector<std::string> names;
        for (const std::string& line : log)
            if (line.starts_with("PlaySound: ")) names.push_back(line.substr(11));
        log.clear();
        return names;
    };
    using Names = std::vector<std::string>;
    // Throws away whatever was played while setting up.
    heard();

    auto* options = Open("MenuOptions");
    Settle();
    EXPECT_EQ(heard(), Names{"window_open"});
    Press(options->gameObject(), "Panel/SettingsButton");
    Settle();
    // The order is part of the check: the button's action closes one window and opens the other
    // before the click itself is logged.
    EXPECT_EQ(heard(), (Names{"window_close", "window_open", "button_click_1"}));
    // The button opened this window, not the test, so it is fetched from the manager by id.
    auto* settingsWindow = manager->GetWindowById("Settings")->WindowObject();
    Press(settingsWindow, "Panel/MusicButton");
    EXPECT_EQ(heard(), Names{"button_click_1"});

    game::Balance& gems = game::CurrencyInitializer::CurrencyManager()->gemsBalance;
    // One sound for each change, whatever the amount: adding 2 gives one gem_gained, not two.
    gems.Add(2);
    gems.Spend(1);
    gems.Add(0);  // no change, nothing to hear
    EXPECT_EQ(heard(), (Names{"gem_gained", "gem_spent"}));

    // Sound off: the same presses are silent.
    Press(settingsWindow, "Panel/SoundButton");
    // Whether the press that turns the sound off is itself heard is left open; its lines are
    // dropped unchecked.
    heard();
    Press(settingsWindow, "Panel/MusicButton");
    // Closing would otherwise add a window_close, so this covers window sounds as well as clicks.
    Press(settingsWindow, "Panel/BackButton");
    Settle();
    EXPECT_EQ(heard(), Names{});
}

// Text and colour must both be in place as soon as SetText returns, so no frame is run in between.
TEST_F(OptionWindowsTest, GameMessageShowsItsTextInTheGivenColour) {
    auto* message = Open<game::GameMessageWindow>("GameMessage");
    ASSERT_TRUE(message);
    message->SetText("Hello", engine::Color(1, 0, 0, 1));
    EXPECT_EQ(message->MessageText()->GetText(), "Hello");
    EXPECT_EQ(message->MessageText()->GetColor(), engine::Color(1, 0, 0, 1));
}

// The value flows both ways: from the input manager to the slider as a rule, and from the slider
// to the input manager while the slider is selected.
TEST_F(OptionWindowsTest, HudZoomSliderFollowsTheZoomUntilThePlayerHoldsIt) {
    auto* hud = Open<game::HUD>("HUD");
    ASSERT_TRUE(hud);
    Frames(1);  // the HUD is up before the level's input manager
    engine::GameObject* go = Child(hud->gameObject(), "ZoomSlider");
    ASSERT_TRUE(go);
    auto* slider = go->GetComponent<engine::ui::Slider>();
    ASSERT_TRUE(slider && go->GetComponent<game::UIZoomSlider>());
    // The input manager's range, zooming in upwards.
    EXPECT_EQ(slider->MinValue(), 0.0f);
    EXPECT_EQ(slider->MaxValue(), 1.0f);
    EXPECT_EQ(slider->Direction(), engine::ui::SliderDirection::BottomToTop);
    // Created after the HUD, so the slider has to find it while running. The 0.7 set here must
    // then show up on the slider.
    auto* input = game::InputManager::CreateInstance(false);
    input->SetZoomValue(0.7f);
    Frames(2);
    EXPECT_FLOAT_EQ(slider->Value(), 0.7f);

    // Being selected in the event system stands for the player's hold. A frame passes before the
    // value changes, so the zoom slider can notice the selection first; 0.25 must then reach the
    // input manager and not be overwritten by 0.7.
    engine::ui::EventSystem::Current().SetSelectedGameObject(go);
    Frames(1);
    slider->SetValue(0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(input->ZoomValue(), 0.25f);
    // Ends the hold, so the focus part below starts with nothing selected.
    engine::ui::EventSystem::Current().SetSelectedGameObject(nullptr);

    // A close-up does not zoom: the slider is out of sight and out of reach meanwhile.
    auto* zoom = go->GetComponent<game::UIZoomSlider>();
    auto* groove = go->GetComponent<engine::ui::Image>();
    auto* level = game::Level::CreateInstance(false);
    auto* spot = engine::GameObject::Create("Spot")->AddComponent<game::CameraFocusTarget>();
    // One frame after the focus begins, the slider must be hidden in its own state, in its picture
    // and to input; one frame after it ends, all three must be back.
    level->Focus(spot);
    Frames(1);
    EXPECT_FALSE(zoom->IsShown());
    EXPECT_FALSE(groove->Enabled());
    EXPECT_FALSE(slider->IsInteractable());
    level->EndFocus();
    Frames(1);
    EXPECT_TRUE(zoom->IsShown());
    EXPECT_TRUE(groove->Enabled());
    EXPECT_TRUE(slider->IsInteractable());
}

}  // namespace
}  // namespace menus_test
