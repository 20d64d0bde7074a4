/*
 * Assigns a country's level numbers to the buttons of its panel and decides how each button looks.
 * UpdateLevels hands out the numbers and then calls UpdateButtons, which combines stored progress,
 * the cheat setting and whether the level's scene exists. Both work by position in the cached
 * button list, so the order of the buttons decides which level each one gets.
 */
#include "game/menus/CountryLevels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "game/core/GameSettings.h"
#include "game/core/Managers.h"
#include "game/menus/CountryDataSO.h"
#include "game/menus/CountryView.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/UILevelSelectButton.h"
#include "game/persistence/PrefKeys.h"

#include <fmt/format.h>

namespace game {

void CountryLevels::RegisterType() {
    engine::meta::Class<CountryLevels>("CountryLevels")
        .Base<engine::Component>()
        .Field("ID", &CountryLevels::ID)
        .Field("_levelUnlockedSprite", &CountryLevels::_levelUnlockedSprite)
        .Field("_levelLockedSprite", &CountryLevels::_levelLockedSprite)
        .Field("_levelCompletedSprite", &CountryLevels::_levelCompletedSprite)
        .Field("_levelComingSoonSprite", &CountryLevels::_levelComingSoonSprite);
}

const std::vector<engine::Ref<UILevelSelectButton>>& CountryLevels::LevelButtons() {
    // A flag marks the search as done, so a panel without buttons is not searched again. Buttons
    // added after the first call are not picked up.
    if (!_buttonsFound) {
        _buttonsFound = true;
        for (auto* button : gameObject()->GetComponentsInChildren<UILevelSelectButton>(true))
            _levelButtons.emplace_back(button);
    }
    return _levelButtons;
}

void CountryLevels::UpdateLevels(const CountryView& country) {
    const auto& buttons = LevelButtons();
    // Gives the reference below something to bind to when the country has no data; every button is
    // then hidden.
    const std::vector<int32_t> none;
    const std::vector<int32_t>& levels = country.data ? country.data->levels : none;
    if (levels.size() != buttons.size())
        engine::Log::Warning("menu: country {} has {} levels for {} buttons", country.LevelsID, levels.size(),
                             buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        UILevelSelectButton* button = buttons[i].Get();
        if (!button) continue;
        // A button without a level of its own stays out of sight.
        button->gameObject()->SetActive(i < levels.size());
        if (i >= levels.size()) continue;
        button->SetLevel(levels[i], country.data ? country.data->levelMark : std::string());
        button->gameObject()->SetName(fmt::format("Level{}", levels[i]));
    }
    engine::Log::Info("ON BUTTONS");
    // Has to follow SetLevel, because the scene name and the progress key are both built from each
    // button's Level().
    UpdateButtons();
}

void CountryLevels::UpdateButtons() {
    const auto& buttons = LevelButtons();
    std::vector<bool> available;
    for (const auto& ref : buttons) {
        const UILevelSelectButton* b = ref.Get();
        // A missing button still adds an entry, which keeps this list's indices in step with the
        // buttons. Level 4 is available if the scene "Level4" exists.
        available.push_back(b && MainMenuWindow::SceneExists(fmt::format("Level{}", b->Level())));
    }
    // Availability outranks the requested state, so a level without a scene shows as coming soon
    // even in cheat mode or when completed.
    auto refresh = [&](size_t i, const std::shared_ptr<engine::Sprite>& sprite, bool locked, bool completed) {
        UILevelSelectButton* b = buttons[i].Get();
        if (!b) return;
        if (available[i])
            b->Refresh(sprite, locked, completed);
        else
            b->ShowComingSoon(_levelComingSoonSprite ? _levelComingSoonSprite : _levelLockedSprite);
    };
    const GameSettings* settings = Managers::GameSettings();
    // Cheat mode opens every available level and returns before stored progress is read, so none
    // shows as completed.
    if (settings && settings->CheatModeEnabled()) {
        for (size_t i = 0; i < buttons.size(); ++i) refresh(i, _levelUnlockedSprite, false, false);
        return;
    }
    size_t completed = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const UILevelSelectButton* b = buttons[i].Get();
        if (!b) continue;
        const bool done = engine::PlayerPrefs::GetInt(PrefKeys::LevelKey(b->Level())) != 0;
        if (done) ++completed;
        // Unfinished levels are all drawn as locked at first; the refresh after the loop opens one
        // of them. With three buttons and the first two levels done, completed is 2 and the button
        // at index 2 opens. With all three done, the bounds check skips that step.
        refresh(i, done ? _levelCompletedSprite : _levelLockedSprite, !done, done);
    }
    // The position after as many buttons as are completed is the level to play next. Levels are
    // completed in order, so that is the first open one (see the tests for out-of-order stores).
    if (completed < buttons.size()) refresh(completed, _levelUnlockedSprite, false, false);
}

}  // namespace game
