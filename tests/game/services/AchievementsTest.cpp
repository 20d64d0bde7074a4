// Achievements reach the games service by operation, by scene event and by the button, and a
// first unlock is announced once.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/services/AchievementsButton.h"
#include "game/services/AchievementsManager.h"
#include "game/services/DesktopGamesService.h"
#include "game/services/GamesService.h"
#include "game/services/GetAchievement.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::PlayerPrefs;
using game::AchievementsManager;
using game::DesktopGamesService;

// Follows an achievement from its trigger to the games service and on to the saved preferences.
// SetUp installs a signed-in desktop service over in-memory preferences and collects its unlock
// notices; the tests then unlock by operation name, through a scene event, or with no player
// signed in. The results are read back from the service, the notices and the log. The active
// service, the notice hook, the preferences and the log are shared by the whole process, so
// TearDown has to put each of them back.
class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime& rt = engine::Runtime::Get();
        rt.Reset();
        rt.SetActiveScene(rt.CreateScene("Achievements"));
        PlayerPrefs::OpenInMemory();
        engine::Log::SetEcho(false);
        engine::Log::ClearHistory();
        auto service = std::make_unique<DesktopGamesService>();
        service->Initialize();
        service->Authenticate(nullptr);
        // The raw pointer is taken before the move, after which GamesService owns the object. It
        // must not be used once another service is installed or the service is reset.
        _service = service.get();
        game::GamesService::SetActive(std::move(service));
        DesktopGamesService::UnlockNotice() = [this](const std::string& id) { notices.push_back(id); };
    }
    void TearDown() override {
        // The hook captures this fixture and would outlive it, so it is cleared.
        DesktopGamesService::UnlockNotice() = nullptr;
        game::GamesService::Reset();
        engine::Runtime::Get().Reset();
        PlayerPrefs::Close();
        engine::Log::SetEcho(true);
    }
    // Collects operation names instead of identifiers, so that a test can compare the result with
    // the names in its own table.
    std::set<std::string> Unlocked() const {
        std::set<std::string> out;
        for (const auto& a : AchievementsManager::All())
            if (_service->IsUnlocked(std::string(a.id))) out.insert(std::string(a.operation));
        return out;
    }
    DesktopGamesService* _service = nullptr;
    std::vector<std::string> notices;
};

TEST_F(AchievementsTest, EachOperationUnlocksItsOwnIdentifierAndIsAnnouncedOnce) {
    // A set drops duplicates, so its size falls below the number of achievements if two share an
    // identifier.
    std::set<std::string> ids;
    for (const auto& a : AchievementsManager::All()) {
        ids.insert(std::string(a.id));
        ASSERT_TRUE(AchievementsManager::Unlock(a.operation)) << a.operation;
        EXPECT_TRUE(_service->IsUnlocked(std::string(a.id))) << a.operation;
        // Compares addresses: Find must return the entry in the list itself, not a copy.
        EXPECT_EQ(AchievementsManager::Find(a.id), &a);
    }
    EXPECT_EQ(ids.size(), AchievementsManager::All().size()) << "two achievements share an identifier";
    EXPECT_EQ(notices.size(), AchievementsManager::All().size());

    // Unlocking again (every level without a hint earns the no-hint one) says nothing new.
    AchievementsManager::Genius();
    EXPECT_EQ(notices.size(), AchievementsManager::All().size());
    // SetUp clears the log history, so this line can only come from this test.
    EXPECT_TRUE(engine::Log::Contains("Achievement unlock: True"));

    EXPECT_FALSE(AchievementsManager::Unlock("genius")) << "names are exact";
    EXPECT_FALSE(AchievementsManager::Unlock(std::string(game::AchievementIds::achievement_genius)))
        << "an identifier is not an operation name";
}

TEST_F(AchievementsTest, SceneEventsUnlockTheAchievementTheirTypeNames) {
    using Type = game::GetAchievement::AchievementType;
    const std::pair<Type, const char*> cases[] = {
        {Type::LifeSavingSafari, "LifeSavingSafari"}, {Type::NaturesHelper, "NaturesHelper"},
        {Type::ExperiencedRanger, "ExperiencedRanger"}, {Type::OrigamiMaster, "OrigamiMaster"},
        {Type::WorldSaviour, "WorldSaviour"},         {Type::Genius, "Genius"},
    };
    for (const auto& [type, operation] : cases) {
        // Unlocks are kept in the preferences, so wiping them forgets the previous case and lets
        // the check below demand exactly one achievement.
        PlayerPrefs::DeleteAll();
        auto* event = engine::GameObject::Create("Event")->AddComponent<game::GetAchievement>();
        event->_AchievementType = type;
        event->TryGetAchievement();
        EXPECT_EQ(Unlocked(), std::set<std::string>{operation}) << operation;
    }
}

TEST_F(AchievementsTest, NothingIsKeptWithoutASignedInPlayerAndTheButtonStaysQuiet) {
    game::GamesService::SetActive(std::make_unique<DesktopGamesService>());  // never signed in
    AchievementsManager::Genius();
    EXPECT_TRUE(engine::Log::Contains("Achievement unlock: False"));
    EXPECT_TRUE(notices.empty());
    auto* button = engine::GameObject::Create("Button")->AddComponent<game::AchievementsButton>();
    button->Show();
    EXPECT_TRUE(engine::Log::Contains("achievements: not signed in"));

    // With the service gone, this goes one step beyond a player who is not signed in; the key
    // check at the end covers both unlock attempts.
    game::GamesService::Reset();
    AchievementsManager::Genius();  // no service at all: logged, nothing breaks
    EXPECT_FALSE(PlayerPrefs::HasKey(DesktopGamesService::AchievementKey(game::AchievementIds::achievement_genius)));
}

}  // namespace
