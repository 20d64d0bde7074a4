/*
 * Runs the main menu with its start screen, world map and level list, and the switches between
 * them. OnOpen leads to EntryLogic, which restores the selected country, grants rewards that are
 * due and picks the screen from what the last level left in PlayerPrefs. Choosing a country stores
 * its id, and CurrentCountry uses that id to find the button again on a later entry. PlayLevel
 * loads a scene or, when it does not exist, shows a message. The UTF-8 helpers at the top serve
 * the upper-case country title.
 */
#include "game/menus/MainMenuWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/GameSettings.h"
#include "game/core/Managers.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/localization/Lang.h"
#include "game/menus/CountryDataSO.h"
#include "game/menus/CountryView.h"
#include "game/menus/GameMessageWindow.h"
#include "game/menus/ReviewPrompt.h"
#include "game/menus/UICountrySelectScreen.h"
#include "game/menus/UILevelSelectScreen.h"
#include "game/menus/UIMenuScreen.h"
#include "game/persistence/PrefKeys.h"
#include "game/startup/UIMainController.h"
#include "game/windows/WindowsConstants.h"
#include "game/windows/WindowsManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <set>

namespace game {

using WindowsSystem::Core::WindowsConstants;

namespace {

constexpr std::string_view kTutorialLevelId = "Level1";
constexpr int kTutorialReward = 1;
constexpr int kLevelReward = 1;

// Problems in the authored countries are reported once per run, not on every menu entry.
bool FirstReport(const std::string& what) {
    // Being static, the set is shared by every menu window of the run. Keys carry a prefix such as
    // "dup:" or "missing:", so two different problems with the same id do not hide each other.
    static std::set<std::string> reported;
    return reported.insert(what).second;
}

// Appends c as one to four UTF-8 bytes: a lead byte whose high bits give the length, then six bits
// in each following byte. For example 0x436 gives 0xC0 | 0x10 = 0xD0 and 0x80 | 0x36 = 0xB6.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Maps one code point to exactly one, so a letter whose capital form is two letters cannot be
// expanded: 0xDF (sharp s) is outside the ranges and comes back as it is, like every other code
// point not listed.
char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // 0xE9 becomes 0xC9. 0xF7 is the division sign, which the subtraction would turn into the
    // multiplication sign 0xD7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;             // Latin-1
    if (c >= 0x100 && c <= 0x17F && (c & 1) && c != 0x131) return c - 1;  // Latin Extended-A pairs
    // 0x3C2 is the final sigma; its slot 0x20 lower, 0x3A2, holds no character, so it is kept.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;          // Greek
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;                        // Cyrillic
    // This row lies 0x50 above its capitals, not 0x20: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

}  // namespace

void MainMenuWindow::RegisterType() {
    engine::meta::Class<MainMenuWindow>("MainMenuWindow")
        .Base<WindowsSystem::Core::BaseWindow>()
        .Field("_startScreen", &MainMenuWindow::_startScreen)
        .Field("_countrySelectScreen", &MainMenuWindow::_countrySelectScreen)
        .Field("_levelSelectScreen", &MainMenuWindow::_levelSelectScreen)
        .Field("_countryNameText", &MainMenuWindow::_countryNameText)
        .Field("_LevelToBeLoadedIfTutorialNotCompleted",
               &MainMenuWindow::_LevelToBeLoadedIfTutorialNotCompleted)
        .Field("_ShowCountrySelectWindowOnFinishLevels",
               &MainMenuWindow::_ShowCountrySelectWindowOnFinishLevels)
        .Method("GoToChooseCountry", &MainMenuWindow::GoToChooseCountry)
        .Method("BackToStartScreen", &MainMenuWindow::BackToStartScreen)
        .Method("ReturnToCountrySelect", &MainMenuWindow::ReturnToCountrySelect)
        .Method("OnSettingBClick", &MainMenuWindow::OnSettingBClick)
        .Method("OnBackButtonClick", &MainMenuWindow::OnBackButtonClick);
}

UIStartScreen* MainMenuWindow::StartScreen() const {
    return _startScreen.Get();
}
UICountrySelectScreen* MainMenuWindow::CountrySelectScreen() const {
    return _countrySelectScreen.Get();
}
UILevelSelectScreen* MainMenuWindow::LevelSelectScreen() const {
    return _levelSelectScreen.Get();
}
engine::ui::Text* MainMenuWindow::CountryNameText() const {
    return _countryNameText.Get();
}

// Levels above 4 are shown one lower: 4 stays 4, 5 becomes 4 and 6 becomes 5. GrantLevelReward
// builds its stored key from this number too, so changing the mapping also changes which rewards
// count as received.
int MainMenuWindow::DisplayedLevelNumber(int level) {
    return level > 4 ? level - 1 : level;
}

// Accepts "Level" followed by digits and nothing else: "Level12" gives 12, while "Level",
// "level12" and "Level1a" give no value.
std::optional<int> MainMenuWindow::LevelNumber(const std::string& levelId) {
    constexpr std::string_view prefix = "Level";
    if (levelId.size() <= prefix.size() || levelId.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    int n = 0;
    for (size_t i = prefix.size(); i < levelId.size(); ++i) {
        const char c = levelId[i];
        // The limit is tested before the next digit is added. With n at most 100000000, the
        // largest result is 1000000009, which still fits a 32-bit int.
        if (c < '0' || c > '9' || n > 100000000) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// An empty resolved path means the scene does not exist. The error text is dropped, because a
// missing scene is an expected answer here and the callers report it themselves.
bool MainMenuWindow::SceneExists(const std::string& sceneName) {
    std::string error;
    return !engine::AssetDatabase::Get()
                .Resolve(engine::SceneManager::ScenePath(sceneName), {".json"}, error)
                .empty();
}

void MainMenuWindow::PlayLevel(const std::string& sceneName) {
    auto* windows = Managers::WindowsManager();
    // Checked before loading, so a level that is on the map but has no scene ends in a message and
    // the menu stays usable.
    if (!SceneExists(sceneName)) {
        engine::Log::Info("menu: {} is not in this build yet", sceneName);
        if (!windows) return;
        auto* message =
            dynamic_cast<GameMessageWindow*>(windows->OpenImmediate(WindowsConstants::GAME_MESSAGE));
        if (message) message->SetText(Lang::Get("TEXT_COMING_SOON", ESheet::Interface));
        return;
    }
    if (UIMainController* ui = UIMainController::Instance())
        ui->LoadLevel(sceneName);
    else
        engine::Log::Error("menu: no scene controller to play {}", sceneName);
}

std::string MainMenuWindow::ToUpper(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx
        // is 3 and 11110xxx is 4. Zero marks a byte that cannot start a character, such as a lone
        // continuation byte.
        const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // A character cut off by the end of the text fails the second test, so the loop below
        // cannot read past the end.
        if (len == 0 || i + size_t(len) > text.size()) {  // not UTF-8: keep the byte
            out += text[i++];
            continue;
        }
        // The mask keeps the payload bits of the lead byte, for length 2 that is 0xFF >> 3 = 0x1F.
        // The bytes 0xD0 0xB6 give (0x10 << 6) | 0x36 = 0x436, which Upper turns into 0x416.
        char32_t c = len == 1 ? b : b & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        AppendUtf8(out, Upper(c));
        i += size_t(len);
    }
    return out;
}

// The id in the country's data wins; the button's own LevelsID serves only when there is no data.
std::string MainMenuWindow::CountryId(const CountryView& country) {
    return country.data ? country.data->ID : country.LevelsID;
}

void MainMenuWindow::OnOpen(WindowsSystem::Core::IncomingDataPtr data) {
    BaseWindow::OnOpen(data);
    transform()->SetAsFirstSibling();  // beneath every other window
    EntryLogic();
}

// The order matters. The screens are initialised before one is shown, and the tutorial reward is
// handled before the early return for the first entry, so a gem still due from an earlier run is
// granted at once. The review prompt, the level reward and the jump to another screen come after
// that return and so wait for a later entry.
void MainMenuWindow::EntryLogic() {
    using engine::PlayerPrefs;
    _currentSelectedCountryID =
        PlayerPrefs::GetString(PrefKeys::CURRENT_SELECTED_COUNTRY_ID, PrefKeys::DEFAULT_COUNTRY_ID);
    // Neither of these two values is cleared here. If the menu is entered again with the same
    // ones, the mark stored by GrantLevelReward keeps the level from paying twice.
    const int lastLevelIsCompleted = PlayerPrefs::GetInt(PrefKeys::LAST_LEVEL_IS_COMPLETED, 0);
    const std::string lastCompletedLevelId = PlayerPrefs::GetString(PrefKeys::LAST_COMPLETED_LEVEL_ID, "");

    if (auto* s = _startScreen.Get()) s->Init();
    if (auto* s = _countrySelectScreen.Get()) s->Init();
    if (auto* s = _levelSelectScreen.Get()) s->Init();
    if (auto* s = _startScreen.Get()) s->ShowWithoutHeirs(true);
    ValidateCountries();

    CurrencyManager* currency = CurrencyInitializer::CurrencyManager();
    if (PlayerPrefs::GetInt(PrefKeys::USE_HINT_FROM_TUTORIAL, 0) == 1 &&
        PlayerPrefs::GetInt(PrefKeys::TUTORIAL_REWARD_GRANTED, 0) == 1) {
        // The lesson was seen again (Level1 replayed, or left and started over): its gem was given.
        PlayerPrefs::SetInt(PrefKeys::USE_HINT_FROM_TUTORIAL, 0);
    } else if (PlayerPrefs::GetInt(PrefKeys::USE_HINT_FROM_TUTORIAL, 0) == 1) {
        if (currency) {
            {
                // The extra braces end the batch before the reward window is opened below.
                PlayerPrefs::Batch grant;  // the gem and the mark land together
                currency->gemsBalance.Add(kTutorialReward);
                PlayerPrefs::SetInt(PrefKeys::USE_HINT_FROM_TUTORIAL, 0);
                PlayerPrefs::SetInt(PrefKeys::TUTORIAL_REWARD_GRANTED, 1);
            }
            // The gem is granted either way; only the window announcing it depends on Level1 being
            // marked as completed.
            if (PlayerPrefs::GetInt(PrefKeys::LevelKey(kTutorialLevelId), 0) == 1)
                currency->gemsBalance.ShowOperationWindow(
                    Lang::Get("TITLE_TUTORIAL_COMPLETED", ESheet::Interface), kTutorialReward, nullptr);
        } else {
            // The reward stays due until a run can grant it.
            engine::Log::Error("menu: no currency manager for the tutorial reward");
        }
    }

    GameController* controller = GameController::Instance();
    // On the first entry the flag is cleared and the start screen stays up. Without a controller
    // the entry is handled like a later one.
    if (controller && controller->IsMainMenuNotLoadedYet) {
        controller->IsMainMenuNotLoadedYet = false;
        return;
    }
    if (lastLevelIsCompleted != 1) {
        // Back from a level left unfinished: the level screen it was chosen from.
        if (PlayerPrefs::GetInt(PrefKeys::CAME_FROM_LEVEL, 0) == 1) ChooseCountryWithoutAnimation(CurrentCountry());
        return;
    }

    if (lastCompletedLevelId == "Level2")
        ReviewPrompt::Active().ShowWindow();
    else
        ReviewPrompt::Active().ShowWindowAfterLevelCompleted();
    GrantLevelReward(lastCompletedLevelId);

    // Levels in this list lead to the world map, the others to the level list of the current
    // country. GoToChooseCountry may still start the tutorial scene instead of the map.
    const auto& toMap = _ShowCountrySelectWindowOnFinishLevels;
    if (std::find(toMap.begin(), toMap.end(), lastCompletedLevelId) != toMap.end())
        GoToChooseCountry();
    else
        ChooseCountryWithoutAnimation(CurrentCountry());
}

// Pays a completed level once, using a stored mark for its displayed number. "Level7" is parsed as
// 7 and displayed as 6, so the mark for 6 is read and written. An id that does not parse, Level1
// or a mark already set ends the method without a gem.
void MainMenuWindow::GrantLevelReward(const std::string& lastCompletedLevelId) {
    const std::optional<int> parsed = LevelNumber(lastCompletedLevelId);
    if (!parsed) {
        engine::Log::Warning("menu: the last completed level '{}' is not a level id; no reward",
                             lastCompletedLevelId);
        return;
    }
    if (*parsed == 1) return;  // the tutorial has its own reward
    const int n = DisplayedLevelNumber(*parsed);
    const std::string key = PrefKeys::RewardForCompletingLevelReceived(n);
    if (engine::PlayerPrefs::GetInt(key, 0) != 0) return;
    CurrencyManager* currency = CurrencyInitializer::CurrencyManager();
    // No mark is written on this path, so the reward stays due and a later entry can still grant
    // it.
    if (!currency) {
        engine::Log::Error("menu: no currency manager for the reward of level {}", n);
        return;
    }
    {
        engine::PlayerPrefs::Batch grant;  // the gem and the mark land together
        currency->gemsBalance.Add(kLevelReward);
        engine::PlayerPrefs::SetInt(key, 1);
    }
    // LevelLabel gets the parsed number (7 for "Level7"), because the countries list their levels
    // by scene number; it does the conversion to 6 itself when it needs to.
    const std::string title = fmt::format("{} {} {}!", Lang::Get("TEXT_LEVEL", ESheet::Interface),
                                          LevelLabel(*parsed), Lang::Get("TEXT_COMPLETED_SMALL", ESheet::Interface));
    currency->gemsBalance.ShowOperationWindow(title, kLevelReward, nullptr);
    engine::Log::Info("menu: reward for level {} granted", n);
}

// A level of a country with a levelMark is called by that mark, so all levels of such a country
// share one label. The first matching country wins; without a match, or without a map, the
// displayed number is used.
std::string MainMenuWindow::LevelLabel(int level) const {
    if (UICountrySelectScreen* map = _countrySelectScreen.Get())
        for (CountryView* view : map->Countries()) {
            const CountryDataSO* data = view->data.get();
            if (!data || data->levelMark.empty()) continue;
            if (std::find(data->levels.begin(), data->levels.end(), level) != data->levels.end())
                return data->levelMark;
        }
    return std::to_string(DisplayedLevelNumber(level));
}

// Until Level1 is marked as completed this plays the configured tutorial scene and leaves the
// screens as they are, unless the settings skip the tutorial. Missing settings count as not
// skipping.
void MainMenuWindow::GoToChooseCountry() {
    const GameSettings* settings = Managers::GameSettings();
    const bool skipTutorial = settings && settings->SkipTutorial();
    if (engine::PlayerPrefs::GetInt(PrefKeys::LevelKey(kTutorialLevelId), 0) == 0 && !skipTutorial) {
        PlayLevel(_LevelToBeLoadedIfTutorialNotCompleted);
        return;
    }
    if (auto* s = _startScreen.Get()) s->HideWithoutHeirs(true);
    if (auto* s = _countrySelectScreen.Get()) s->ShowWithoutHeirs(true);
    if (auto* s = _levelSelectScreen.Get()) s->HideWithoutHeirs(true);
}

void MainMenuWindow::BackToStartScreen() {
    if (auto* s = _startScreen.Get()) s->ShowWithoutHeirs(true);
    if (auto* s = _countrySelectScreen.Get()) s->HideWithoutHeirs(true);
    if (auto* s = _levelSelectScreen.Get()) s->HideWithoutHeirs(true);
}

void MainMenuWindow::SetTitle(const CountryView& country) {
    auto* title = _countryNameText.Get();
    // countryName is a localization key, so it is translated before it is put into capitals. A
    // country without data leaves the previous title standing.
    if (title && country.data)
        title->SetText(ToUpper(Lang::Get(country.data->countryName, ESheet::Interface)));
}

void MainMenuWindow::StoreCountry() {
    engine::PlayerPrefs::SetString(PrefKeys::CURRENT_SELECTED_COUNTRY_ID, _currentSelectedCountryID);
}

// Only starts the change; the rest happens in the callback given to the map's Hide. The selected
// id changes at once, but it is written to PlayerPrefs only at the end of that callback, so if the
// window or the button is gone by then, nothing is stored.
void MainMenuWindow::ChooseCountry(CountryView* country) {
    UICountrySelectScreen* map = _countrySelectScreen.Get();
    if (!country || !map) return;
    _currentSelectedCountryID = CountryId(*country);
    // The callback can outlive this call, so it holds references that it checks again, not raw
    // pointers.
    engine::Ref<MainMenuWindow> self(this);
    engine::Ref<CountryView> chosen(country);
    map->Hide([self, chosen] {
        MainMenuWindow* menu = self.Get();
        CountryView* view = chosen.Get();
        if (!menu || !view) return;
        menu->SetTitle(*view);
        // The level list gets its country before Show, so it does not appear with the previous
        // one.
        if (auto* levels = menu->_levelSelectScreen.Get()) levels->OnCountryChoose(view);
        if (auto* m = menu->_countrySelectScreen.Get()) m->HideWithoutHeirs(false);
        if (auto* levels = menu->_levelSelectScreen.Get()) levels->Show();
        menu->StoreCountry();
    });
}

// Reaches the level list directly, with no callback to wait for, when the player returns from a
// level. It also hides the start screen, which EntryLogic has just shown. A null country, as from
// an empty map, is logged and leaves screens and stored id unchanged.
void MainMenuWindow::ChooseCountryWithoutAnimation(CountryView* country) {
    if (!country) {
        engine::Log::Error("menu: there are no countries on the world map");
        return;
    }
    _currentSelectedCountryID = CountryId(*country);
    SetTitle(*country);
    StoreCountry();
    if (auto* s = _startScreen.Get()) s->HideWithoutHeirs(true);
    if (auto* s = _countrySelectScreen.Get()) s->HideWithoutHeirs(true);
    if (auto* levels = _levelSelectScreen.Get()) {
        levels->OnCountryChoose(country);
        levels->Show();
    }
}

// The way back from ChooseCountry, with the same checked references in its callback. The selected
// country is not cleared, so a later entry can still return to it.
void MainMenuWindow::ReturnToCountrySelect() {
    UILevelSelectScreen* levels = _levelSelectScreen.Get();
    if (!levels) return;
    engine::Ref<MainMenuWindow> self(this);
    levels->Hide([self] {
        MainMenuWindow* menu = self.Get();
        if (!menu) return;
        if (auto* l = menu->_levelSelectScreen.Get()) l->HideWithoutHeirs(false);
        if (auto* map = menu->_countrySelectScreen.Get()) map->Show();
    });
}

void MainMenuWindow::OnSettingBClick() {
    if (auto* windows = Managers::WindowsManager()) windows->OpenImmediate(WindowsConstants::MENU_OPTIONS);
}

void MainMenuWindow::OnBackButtonClick() {
    // A slide switches input off; the back key waits for it like every other input.
    if (!engine::ui::EventSystem::Current().Enabled()) return;
    if (auto* windows = Managers::WindowsManager()) windows->OpenImmediate(WindowsConstants::QUIT_GAME);
}

void MainMenuWindow::OnApplicationQuit() {
    // Keeps a value left by this run from steering a menu entry of the next one.
    engine::PlayerPrefs::SetInt(PrefKeys::CAME_FROM_LEVEL, 0);
}

// Finds the button for the selected id and falls back to the first country on the map when the id
// is unknown. Null means there is no map screen or no country on it. The fallback does not change
// the selected id here; ChooseCountryWithoutAnimation does so when it receives the button.
CountryView* MainMenuWindow::CurrentCountry() {
    UICountrySelectScreen* map = _countrySelectScreen.Get();
    if (!map) return nullptr;
    if (CountryView* view = map->GetCountryWithID(_currentSelectedCountryID)) return view;
    const std::vector<CountryView*> all = map->Countries();
    if (all.empty()) return nullptr;
    engine::Log::Warning("menu: no country '{}' on the world map; showing '{}'", _currentSelectedCountryID,
                         all.front()->LevelsID);
    return all.front();
}

// Only reports: nothing is repaired or removed, and the menu goes on with the countries as they
// are.
void MainMenuWindow::ValidateCountries() {
    UICountrySelectScreen* map = _countrySelectScreen.Get();
    if (!map) return;
    std::set<std::string> ids;
    std::vector<std::string> missing;
    for (CountryView* view : map->Countries()) {
        if (!view->data) {
            if (FirstReport("nodata:" + view->LevelsID))
                engine::Log::Warning("menu: country button '{}' has no country data", view->LevelsID);
            continue;
        }
        const std::string& id = view->data->ID;
        // The order of the tests matters: the insert must run for every country to record its id,
        // while FirstReport also records its key and so may run only for a real duplicate.
        if (!ids.insert(id).second && FirstReport("dup:" + id))
            engine::Log::Warning("menu: two countries have the id '{}'; the first one is used", id);
        if (id != view->LevelsID && FirstReport("mismatch:" + id))
            engine::Log::Warning("menu: country '{}' is on a button for '{}'", id, view->LevelsID);
        for (int32_t level : view->data->levels) {
            const std::string scene = fmt::format("Level{}", level);
            // Reported once per run, so each scene is looked up once too.
            if (FirstReport("missing:" + scene) && !SceneExists(scene)) missing.push_back(scene);
        }
    }
    // Later entries find the list empty, because each scene was already recorded on the first
    // pass, so this line is not logged again for them.
    if (!missing.empty())
        engine::Log::Info("menu: levels on the map that this build does not have yet (coming soon): {}",
                          fmt::join(missing, ", "));
}

}  // namespace game
