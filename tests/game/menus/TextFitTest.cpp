// Every label of every window, laid out in every language the game offers, with every text the
// game puts into it. A label fails when its text spills out of its rectangle or is cut off, when
// it shrinks below the smallest readable size, or when a title or a button label wraps onto a
// second line. Each fault names the window, the label, the language and the text.
#include "tests/game/menus/MenusFixture.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/economy/SponsorBreakCard.h"
#include "game/economy/WatchAdsButton.h"
#include "game/localization/Lang.h"
#include "game/menus/AchievementToast.h"
#include "game/services/AchievementsManager.h"
#include "game/menus/MainMenuWindow.h"
#include "game/windows/WindowsDataBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace menus_test {
namespace {

using game::ESheet;
using game::Lang;

// The smallest text size at the 1280x720 reference.
constexpr int kMinReadableSize = 22;

std::string Interface(const char* key) { return Lang::Get(key, ESheet::Interface); }

/// Every line of the guide; with `overHexBoard`, only those said while a hex board is out, when
/// the speech panel moves aside and shrinks.
std::vector<std::string> GuideLines(bool overHexBoard) {
    std::vector<std::string> lines;
    const auto& sheets = Lang::CurrEntrySheets();
    auto it = sheets.find("Character");
    if (it == sheets.end()) return lines;
    for (const auto& [key, text] : it->second)
        if (!overHexBoard || key.find("_HEX") != std::string::npos) lines.push_back(text);
    return lines;
}

/// Texts the game's code puts into a label besides the one it opens with, by the end of the
/// label's path.
std::vector<std::string> TextsSetByCode(const std::string& path) {
    auto endsWith = [&](std::string_view tail) { return path.ends_with(tail); };
    if (endsWith("TactileButton/Label"))
        return {Interface("BUTTON_TACTILE_RESPONSE_ON"), Interface("BUTTON_TACTILE_RESPONSE_OFF")};
    if (endsWith("DiagnosticsButton/Label"))
        return {Interface("BUTTON_DIAGNOSTICS_ON"), Interface("BUTTON_DIAGNOSTICS_OFF")};
    if (endsWith("SoundButton/Label")) return {Interface("BUTTON_SOUND_ON"), Interface("BUTTON_SOUND_OFF")};
    if (endsWith("MusicButton/Label")) return {Interface("BUTTON_MUSIC_ON"), Interface("BUTTON_MUSIC_OFF")};
    if (endsWith("QualityButton/Label"))
        return {Interface("QUALITY_LOW"), Interface("QUALITY_MEDIUM"), Interface("QUALITY_HIGH")};
    if (endsWith("GemsOperationWindow/Panel/Title/TitleLabel"))
        return {Interface("TITLE_RECEIVED_GEMS"), Interface("TITLE_TUTORIAL_COMPLETED"),
                fmt::format("{} 13 {}!", Interface("TEXT_LEVEL"), Interface("TEXT_COMPLETED_SMALL"))};
    if (endsWith("LevelScreen/Title/CountryName")) {
        std::vector<std::string> names;
        for (const char* key : {"COUNTRY_AFRICA", "COUNTRY_ASIA", "COUNTRY_EUROPE", "COUNTRY_AMERICA", "COUNTRY_BONUS"})
            names.push_back(game::MainMenuWindow::ToUpper(Interface(key)));
        return names;
    }
    if (endsWith("Hint/Panel/BodyText"))
        return {Interface("TEXT_HINT_NOTHING_TO_SHOW"), Interface("TEXT_HINT_NO_GEMS"),
                Interface("TEXT_HINT_VIDEO_NOT_AVAILABLE")};
    if (endsWith("AchievementToast/Panel/Name")) {
        std::vector<std::string> names;
        for (const auto& a : game::AchievementsManager::All()) names.push_back(Interface(std::string(a.nameKey).c_str()));
        return names;
    }
    if (endsWith("TutorialText/PanelFrame/Panel/Text")) return GuideLines(false);
    if (endsWith("WatchAdsWindow/Panel/BodyText")) {
        std::vector<std::string> lines;
        for (const char* key : {game::WatchAdsButton::kOfferKey, game::WatchAdsButton::kNotReadyKey,
                                game::WatchAdsButton::kSkippedKey, game::WatchAdsButton::kFailedKey,
                                game::WatchAdsButton::kWaitKey})
            lines.push_back(Interface(key));
        return lines;
    }
    // The longest cool-down the rules allow is a day.
    if (endsWith("WatchAdButton/TimerText")) return {game::WatchAdsButton::FormatCountdown(24 * 60 * 60)};
    if (endsWith("SponsorBreak/Card/Animal") || endsWith("SponsorBreak/Card/Fact")) {
        const bool animal = endsWith("Animal");
        std::vector<std::string> texts;
        for (const char* country : game::SponsorBreakCard::kCountries)
            texts.push_back(Interface((animal ? game::SponsorBreakCard::AnimalKey(country)
                                              : game::SponsorBreakCard::FactKey(country)).c_str()));
        return texts;
    }
    if (endsWith("SponsorBreak/Card/Note"))
        return {Interface(game::SponsorBreakCard::kNoteRewardedKey), Interface(game::SponsorBreakCard::kNoteBetweenLevelsKey)};
    if (endsWith("GameMessage/Panel/MessageText"))
        return {Interface("TEXT_COMING_SOON"), Interface("TEXT_LEVEL_LOAD_FAILED")};
    // Every item's name in the bar, every guide line in the speech panel: a new level's texts
    // are checked without being listed here.
    auto wholeSheet = [](const char* title) {
        std::vector<std::string> texts;
        const auto& sheets = Lang::CurrEntrySheets();
        if (auto it = sheets.find(title); it != sheets.end())
            for (const auto& [key, text] : it->second) texts.push_back(text);
        return texts;
    };
    if (endsWith("Cell/Name/NameBackground/Label")) return wholeSheet("Items");
    if (endsWith("TutorialText/PanelFrame/Panel/Text")) return wholeSheet("Character");
    return {};
}

/// Titles and button labels stay on one line: they shrink to fit instead.
bool MustStayOnOneLine(engine::ui::Text& label) {
    for (engine::Transform* t = label.transform(); t; t = t->Parent()) {
        if (t->gameObject()->GetComponent<engine::ui::Button>()) return true;
        if (t->gameObject()->Name() == "Title") return true;
    }
    return false;
}

/// What is wrong with the label's layout of its current text, or "".
std::string Misfit(engine::ui::Text& label, bool oneLine) {
    const engine::ui::TextLayout& layout = label.Layout();
    const engine::Rect rect = label.rectTransform()->RectInSelf();
    const float ppu = label.GetCanvas() ? label.GetCanvas()->ScaleFactor() : 1.0f;
    const float width = layout.width / ppu, height = layout.HeightOfLines(int(layout.lines.size())) / ppu;
    const std::string shown = label.ShownText();
    const int breaks = int(std::count(shown.begin(), shown.end(), '\n'));
    std::string faults;
    auto add = [&](std::string fault) { faults += (faults.empty() ? "" : "; ") + fault; };
    if (label.CachedFontSize() < kMinReadableSize)
        add(fmt::format("size {} is below {}", label.CachedFontSize(), kMinReadableSize));
    if (width > rect.width + 0.5f) add(fmt::format("{:.0f} wide in {:.0f}", width, rect.width));
    if (height > rect.height + 0.5f || label.LineCount() < int(layout.lines.size()))
        add(fmt::format("{} line(s), {:.0f} high in {:.0f}", layout.lines.size(), height, rect.height));
    if (oneLine && int(layout.lines.size()) > breaks + 1) add(fmt::format("wraps onto {} lines", layout.lines.size()));
    return faults;
}

class TextFitTest : public MenusFixture {
protected:
    void SetUp() override {
        engine::Screen::Set(1280, 720);
        MenusFixture::SetUp();
    }

    /// Every label under `root`, with each text it may show.
    void CheckLabels(const std::string& window, engine::GameObject* root) {
        for (auto* label : root->GetComponentsInChildren<engine::ui::Text>(true)) {
            const std::string path = label->gameObject()->Path();
            const std::string opening = label->GetText();
            std::vector<std::string> texts = TextsSetByCode(path);
            texts.push_back(opening);
            const bool oneLine = MustStayOnOneLine(*label);
            for (const std::string& text : std::set<std::string>(texts.begin(), texts.end())) {
                if (text.find_first_not_of(" \n") == std::string::npos) continue;
                label->SetText(text);
                const std::string misfit = Misfit(*label, oneLine);
                if (!misfit.empty())
                    faults.push_back(fmt::format("{} [{}] {}: \"{}\": {}", window, lang, path, text, misfit));
            }
            label->SetText(opening);
        }
    }

    std::string lang;
    std::vector<std::string> faults;
};

TEST_F(TextFitTest, EveryLabelOfEveryWindowFitsInEveryLanguage) {
    // The windows of the game's database, and the windows the gems manager makes (the gem
    // windows, the watch-adverts window) and the sponsor card.
    auto database = engine::AssetDatabase::Get().Load<WindowsSystem::Core::WindowsDataBase>(
        "windows/menu/GameWindowsDataBase");
    ASSERT_TRUE(database);
    std::vector<std::string> ids;
    for (const auto& group : database->windowsGroups)
        for (const auto& entry : group->windowsData)
            if (std::find(ids.begin(), ids.end(), entry.windowId) == ids.end()) ids.push_back(entry.windowId);
    ASSERT_FALSE(ids.empty());
    // The gem windows, the watch-adverts window, the sponsor card and the achievement notice are
    // made from their templates, not opened by id.
    const std::vector<std::string> gemWindows = {game::CurrencyInitializer::kOperationWindowPath,
                                                 game::CurrencyInitializer::kSpendingWindowPath,
                                                 game::CurrencyInitializer::kWatchAdsWindowPath,
                                                 game::SponsorBreakCard::kPrefabPath,
                                                 game::AchievementToast::PREFAB_PATH};

    for (const game::LanguageCode code : std::vector<game::LanguageCode>(Lang::LanguageFilter())) {
        lang = game::LanguageCodeName(code);
        Lang::SwitchLanguage(code, true);
        for (const std::string& id : ids) {
            auto* window = Open(id);
            ASSERT_TRUE(window) << id;
            CheckLabels(id, window->WindowObject());
            manager->CloseAllSpawnedWindows();
            Settle();
        }
        for (const std::string& path : gemWindows) {
            auto prefab = engine::AssetDatabase::Get().Load<engine::Prefab>(path);
            ASSERT_TRUE(prefab) << path;
            engine::GameObject* window = engine::Instantiate(*prefab, windowsRoot);
            ASSERT_TRUE(window) << path;
            Frames(1);
            CheckLabels(path, window);
            engine::DestroyImmediate(window);
        }
    }
    std::string list;
    for (const std::string& f : faults) list += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " labels do not fit:" << list;
}

TEST_F(TextFitTest, TheGuidesLinesOverAHexBoardFitItsSmallerPanel) {
    auto* hud = Open("HUD");
    ASSERT_TRUE(hud);
    auto* panel = Child(hud->WindowObject(), "TutorialText/PanelFrame/Panel");
    auto* label = Child(hud->WindowObject(), "TutorialText/PanelFrame/Panel/Text");
    ASSERT_TRUE(panel && label);
    auto* rect = dynamic_cast<engine::RectTransform*>(panel->transform());
    ASSERT_TRUE(rect);
    // The size the speech panel takes while a hex board is out (the HUD's UITutorialText).
    rect->SetSizeDelta({583.0f, 296.0f});
    auto* text = label->GetComponent<engine::ui::Text>();
    ASSERT_TRUE(text);
    for (const game::LanguageCode code : std::vector<game::LanguageCode>(Lang::LanguageFilter())) {
        lang = game::LanguageCodeName(code);
        Lang::SwitchLanguage(code, true);
        const auto lines = GuideLines(true);
        ASSERT_FALSE(lines.empty()) << lang;
        for (const std::string& line : lines) {
            text->SetText(line);
            const std::string misfit = Misfit(*text, false);
            if (!misfit.empty()) faults.push_back(fmt::format("[{}] \"{}\": {}", lang, line, misfit));
        }
    }
    std::string list;
    for (const std::string& f : faults) list += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " lines do not fit:" << list;
}

}  // namespace
}  // namespace menus_test
