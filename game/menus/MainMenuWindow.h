#pragma once
// The main menu: the start screen, the world map and the level screen slide in and out inside
// it. Every opening runs the entry logic: restore the chosen country, grant the tutorial and
// level rewards once, ask for the review prompt, and go to the world map or the country's level
// screen after a completed level.
#include "engine/core/Ref.h"
#include "game/windows/BaseWindow.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::ui {
class Text;
}

namespace game {

class CountryView;
class UICountrySelectScreen;
class UILevelSelectScreen;
class UIStartScreen;

class MainMenuWindow : public WindowsSystem::Core::BaseWindow {
public:
    static void RegisterType();
    const char* TypeName() const override { return "MainMenuWindow"; }

    /// A level's number as the player sees it: n up to 4, n - 1 above ("Level5" is 4).
    static int DisplayedLevelNumber(int level);
    /// The number in a level id ("Level12" -> 12); nothing unless "Level" and decimal digits.
    static std::optional<int> LevelNumber(const std::string& levelId);
    /// Plays a level scene, or says it is coming soon when the content does not have it yet.
    static void PlayLevel(const std::string& sceneName);
    /// Whether the content has this scene.
    static bool SceneExists(const std::string& sceneName);
    /// Upper case for the scripts the game's languages use (CJK stays as it is).
    static std::string ToUpper(const std::string& text);

    void GoToChooseCountry();
    void BackToStartScreen();
    void ChooseCountry(CountryView* country);
    void ReturnToCountrySelect();
    void OnSettingBClick();
    void OnBackButtonClick() override;
    void OnOpen(WindowsSystem::Core::IncomingDataPtr data) override;
    /// The game is quitting.
    void OnApplicationQuit();

    const std::string& CurrentSelectedCountryID() const { return _currentSelectedCountryID; }
    UIStartScreen* StartScreen() const;
    UICountrySelectScreen* CountrySelectScreen() const;
    UILevelSelectScreen* LevelSelectScreen() const;
    engine::ui::Text* CountryNameText() const;
    /// How the player sees a level: its country's mark (the bonus island's star), else the
    /// displayed number.
    std::string LevelLabel(int level) const;

private:
    void EntryLogic();
    void GrantLevelReward(const std::string& lastCompletedLevelId);
    void ChooseCountryWithoutAnimation(CountryView* country);
    void SetTitle(const CountryView& country);
    void StoreCountry();
    /// The country with the current id; the first country (logged) when there is none.
    CountryView* CurrentCountry();
    void ValidateCountries();
    static std::string CountryId(const CountryView& country);

    engine::Ref<UIStartScreen> _startScreen;
    engine::Ref<UICountrySelectScreen> _countrySelectScreen;
    engine::Ref<UILevelSelectScreen> _levelSelectScreen;
    engine::Ref<engine::ui::Text> _countryNameText;
    std::string _LevelToBeLoadedIfTutorialNotCompleted = "Level1";
    std::vector<std::string> _ShowCountrySelectWindowOnFinishLevels;
    std::string _currentSelectedCountryID;
};

}  // namespace game
