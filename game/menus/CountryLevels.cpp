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
        .Field("_levelCompletedSprite", &CountryLevels::_levelCompletedSprite);
}

const std::vector<engine::Ref<UILevelSelectButton>>& CountryLevels::LevelButtons() {
    if (!_buttonsFound) {
        _buttonsFound = true;
        for (auto* button : gameObject()->GetComponentsInChildren<UILevelSelectButton>(true))
            _levelButtons.emplace_back(button);
    }
    return _levelButtons;
}

void CountryLevels::UpdateLevels(const CountryView& country) {
    const auto& buttons = LevelButtons();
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
        button->SetLevel(levels[i]);
        button->gameObject()->SetName(fmt::format("Level{}", levels[i]));
    }
    engine::Log::Info("ON BUTTONS");
    UpdateButtons();
}

void CountryLevels::UpdateButtons() {
    const auto& buttons = LevelButtons();
    const GameSettings* settings = Managers::GameSettings();
    if (settings && settings->CheatModeEnabled()) {
        for (const auto& ref : buttons)
            if (auto* b = ref.Get()) b->Refresh(_levelUnlockedSprite, false, false);
        return;
    }
    size_t completed = 0;
    for (const auto& ref : buttons) {
        UILevelSelectButton* b = ref.Get();
        if (!b) continue;
        const bool done = engine::PlayerPrefs::GetInt(PrefKeys::LevelKey(b->Level())) != 0;
        if (done) {
            ++completed;
            b->Refresh(_levelCompletedSprite, false, true);
        } else {
            b->Refresh(_levelLockedSprite, true, false);
        }
    }
    // The position after as many buttons as are completed is the level to play next. Levels are
    // completed in order, so that is the first open one (see the tests for out-of-order stores).
    if (completed < buttons.size())
        if (auto* next = buttons[completed].Get()) next->Refresh(_levelUnlockedSprite, false, false);
}

}  // namespace game
