/*
 * Checks that the base initializer step runs its callback and reports done, while the game's own
 * initializer does neither by itself.
 */
#include "game/core/GameManagersInitializer.h"
#include "game/core/GameSettings.h"
#include "game/core/Managers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// What the start-up initializer does with the settings half of the registry.
class SettingsInitializer : public game::BaseManagersInitializer {
public:
    game::GameSettings* settings = nullptr;
    std::vector<const char*>* journal = nullptr;

protected:
    void InitManagers() override {
        game::Managers::SetGameSettings(settings);
        journal->push_back("registered");
        // Called last because the base step runs the callback, which may already read the registry
        // filled above.
        BaseManagersInitializer::InitManagers();
    }
};
}  // namespace

TEST(ManagersInitializer, BaseStepRunsTheCallbackThenReportsDone) {
    game::GameSettings settings;
    settings.SetVersion(7);
    std::vector<const char*> journal;
    SettingsInitializer init;
    init.settings = &settings;
    init.journal = &journal;
    init.Initialize([&] {
        // Records the flag as the callback sees it. The expected entry is the plain "callback", so
        // IsInited must turn true after the callback returns, not before.
        journal.push_back(init.IsInited() ? "callback after done" : "callback");
    });
    EXPECT_TRUE(init.IsInited());
    EXPECT_EQ(journal, (std::vector<const char*>{"registered", "callback"}));
    EXPECT_EQ(game::Managers::GameSettings()->Version(), 7);
    game::Managers::SetGameSettings(nullptr);

    init.Initialize();  // again, without a callback
    EXPECT_TRUE(init.IsInited());
}

TEST(ManagersInitializer, GameInitializerNeverReportsDone) {
    game::GameManagersInitializer init;
    bool called = false;
    init.Initialize([&] { called = true; });
    // The game initializer leaves its completion open: Initialize returns without the callback
    // having run.
    EXPECT_FALSE(init.IsInited());
    EXPECT_FALSE(called);
}
