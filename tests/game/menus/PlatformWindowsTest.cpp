// The desktop services' own windows: the achievements screen, the unlock notice, the review
// window and the cross-promotion window.
#include "tests/game/menus/MenusFixture.h"

#include "engine/platform/Browser.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "game/menus/AchievementToast.h"
#include "game/menus/AchievementsWindow.h"
#include "game/menus/MoreGamesWindow.h"
#include "game/services/AchievementsButton.h"
#include "game/services/AchievementsManager.h"
#include "game/services/DesktopGamesService.h"
#include "game/services/GamesService.h"
#include "game/services/MoreGamesWindowManager.h"
#include "game/services/RateMeWindowManager.h"
#include "game/persistence/JsonLoader.h"
#include "game/windows/WindowsConstants.h"
#include "tests/support/LocalHttpServer.h"

#include <chrono>
#include <thread>

namespace menus_test {
namespace {

using WindowsSystem::Core::WindowsConstants;

// Each test gets its own desktop service, authenticated and made the active one, and a browser
// opener that records addresses instead of opening a page. A test can then read from `opened`
// exactly what a button press asked for.
class PlatformWindowsTest : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        auto service = std::make_unique<game::DesktopGamesService>();
        service->Initialize();
        service->Authenticate(nullptr);
        // Ownership moves to GamesService here, so the service is initialised and authenticated
        // first, while the local pointer still holds it.
        game::GamesService::SetActive(std::move(service));
        engine::Browser::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The opener captures `this`, so it is removed before the fixture object goes away; a
        // later call would otherwise write into a destroyed vector.
        engine::Browser::SetOpener(nullptr);
        game::GamesService::Reset();
        MenusFixture::TearDown();
    }
    // Addresses passed to the browser, in call order. Tests that loop over cases clear it before
    // each press so that the count belongs to one case.
    std::vector<std::string> opened;
};

TEST_F(PlatformWindowsTest, TheAchievementsButtonShowsEveryBadgeAsTheServiceHasIt) {
    // Both unlocks happen before the window exists, so the window has to take their state from the
    // service when it opens rather than from a notification.
    game::AchievementsManager::Genius();
    game::AchievementsManager::OrigamiMaster();
    auto* button = engine::GameObject::Create("Button")->AddComponent<game::AchievementsButton>();
    button->Show();
    Settle();
    auto* window = dynamic_cast<game::AchievementsWindow*>(manager->GetWindowById(WindowsConstants::ACHIEVEMENTS));
    ASSERT_NE(window, nullptr);
    // Walks the whole achievement list, so badges that were not unlocked are checked as locked
    // too, and a newly added achievement is covered without a change here.
    for (const auto& a : game::AchievementsManager::All()) {
        const bool expected = a.operation == "Genius" || a.operation == "OrigamiMaster";
        EXPECT_EQ(window->ShowsUnlocked(std::string(a.operation)), expected) << a.operation;
    }
    Press(window->gameObject(), "Panel/CloseButton");
    Settle();
    EXPECT_EQ(Count(WindowsConstants::ACHIEVEMENTS), 0u);
}

TEST_F(PlatformWindowsTest, UnlocksComingTogetherAreAnnouncedOneAfterAnother) {
    // Three unlocks with no frame between them, so the later ones arrive while the first notice is
    // still pending and have to wait their turn.
    for (const char* op : {"Genius", "ExperiencedRanger", "WorldSaviour"}) game::AchievementsManager::Unlock(op);
    game::AchievementsManager::Genius();  // already had: no second notice
    game::AchievementToast* toast = game::AchievementToast::Current();
    ASSERT_NE(toast, nullptr);
    Frames(1);
    std::vector<std::string> shown;
    // Gives up after 720 frames so that a notice that never leaves fails the test instead of
    // hanging it. Current() is tested before `toast` is read in each pass, because the pointer is
    // no longer usable once the notice has gone.
    for (int frame = 0; frame < 60 * 12 && game::AchievementToast::Current(); ++frame) {
        // Samples the notice once a frame and stores a name only when it differs from the last one
        // stored. A name shown for 100 frames gives one entry, and the empty text between two
        // notices gives none.
        if (shown.empty() || shown.back() != toast->Showing())
            if (!toast->Showing().empty()) shown.push_back(toast->Showing());
        Frames(1);
    }
    EXPECT_EQ(game::AchievementToast::Current(), nullptr) << "the notice goes once everything was shown";
    // The order is the order of unlocking, and the repeated Genius adds no fourth entry.
    const std::vector<std::string> expected = {std::string(game::AchievementIds::achievement_genius),
                                               std::string(game::AchievementIds::achievement_experienced_ranger),
                                               std::string(game::AchievementIds::achievement_world_saviour)};
    EXPECT_EQ(shown, expected);
}

// An address that is refused must still let the player finish with the prompt: the rate button
// closes the window in each case, and only the https address reaches the browser. The second half
// checks that Later leaves the never-show flag off and Never turns it on.
TEST_F(PlatformWindowsTest, TheReviewWindowRatesOnlyAnHttpsStorePageAndNeverStopsThePrompt) {
    struct Case {
        std::string storePage;
        bool opens;
    } cases[] = {{"https://store.example/app/bramble", true}, {"http://store.example/app", false}, {"", false}};
    for (const Case& c : cases) {
        opened.clear();
        settings->SetStorePageUrl(c.storePage);
        auto* window = Open(WindowsConstants::RATE_ME);
        ASSERT_NE(window, nullptr);
        Settle();
        Press(window->gameObject(), "Panel/RateButton");
        Settle();
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.storePage;
        EXPECT_EQ(Count(WindowsConstants::RATE_ME), 0u);
    }
    // Later is tried before Never, since the flag has to be seen off before the second button sets
    // it.
    auto* window = Open(WindowsConstants::RATE_ME);
    Settle();
    Press(window->gameObject(), "Panel/LaterButton");
    Settle();
    EXPECT_FALSE(game::RateMeWindowManager::NeverShowIsEnable());
    window = Open(WindowsConstants::RATE_ME);
    Settle();
    Press(window->gameObject(), "Panel/NeverButton");
    Settle();
    EXPECT_TRUE(game::RateMeWindowManager::NeverShowIsEnable());
    EXPECT_EQ(Count(WindowsConstants::RATE_ME), 0u);
}

// A 4 x 2 PNG.
const std::string kPicture(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x02\x08\x06"
    "\x00\x00\x00\x7f\xa8\x7d\x63\x00\x00\x00\x12\x49\x44\x41\x54\x78\x9c\x63\x38\x11\xa0\xf1\x1f\x19\x33\xa0"
    "\x0b\x00\x00\x2f\xb5\x11\xf9\xfa\x4c\xa2\x68\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    75);

/// The same picture claiming to be 60000 x 60000 pixels: a few bytes that would decode to 14 GB.
std::string PixelBomb() {
    std::string bomb = kPicture;
    // In a PNG the 8 signature bytes, a 4-byte length and the 4-byte IHDR tag come first, so the
    // width starts at offset 16 and the height at 20, both big-endian: 0x0000ea60 is 60000. The
    // explicit length 4 is needed because the literal begins with zero bytes, where a C string
    // would end.
    for (size_t at : {size_t(16), size_t(20)}) bomb.replace(at, 4, std::string("\x00\x00\xea\x60", 4));
    return bomb;
}

// Each case serves its own document and picture from a local server, waits for the manager to load
// them, then opens the window. A single unsuitable part, link or picture, is enough for the body
// text to appear in place of the game.
TEST_F(PlatformWindowsTest, CrossPromotionShowsAPictureOnlyWhenItAndItsStoreLinkAreSound) {
    // Listing a host also admits its subdomains: apps.store.example passes, while
    // store.example.evil.test, which merely starts with the listed name, does not.
    settings->SetPromotionHosts({"store.example"});
    using Answer = testsupport::LocalHttpServer::Answer;
    struct Case {
        const char* what;
        Answer picture;
        std::string storeLink;
        bool showsGame;
    } cases[] = {
        {"a picture and an allowed link", {200, kPicture}, "https://apps.store.example/bramble", true},
        {"a link to a host not on the list", {200, kPicture}, "https://store.example.evil.test/x", false},
        {"a plain http link", {200, kPicture}, "http://store.example/bramble", false},
        {"a missing picture", {404, "gone"}, "https://store.example/bramble", false},
        {"a picture of too many pixels", {200, PixelBomb()}, "https://store.example/bramble", false},
        {"a picture of too many bytes", {.chunkedBytes = size_t(game::MoreGamesWindowManager::kMaxPictureBytes) + 1},
         "https://store.example/bramble", false},
        {"something that is not a picture", {200, "<html>hello</html>"}, "https://store.example/bramble", false},
    };
    // Kept so that the address can be put back after the loop; the cases point the loader at
    // servers that live for one pass only.
    const std::string builtBase = game::JsonLoader::BaseAddress();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LocalHttpServer server;
        server.Route("/game.png", c.picture);
        // Only the App Store pair is filled in. The first case shows the game with the Google Play
        // fields empty, so the App Store pair is the one used here.
        server.Route("/bramblequest/MoreGamesData.json",
                     {200, R"({"GameImageLinkGooglePlay":"","GameLinkGooglePlay":"","GameImageLinkAppStore":")" +
                               server.Url("/game.png") + R"(","GameLinkAppStore":")" + c.storeLink + R"("})"});
        ASSERT_TRUE(game::JsonLoader::SetBaseAddress(server.Url("")));
        auto* promotion = game::MoreGamesWindowManager::CreateInstance(false);
        bool done = false;
        // The pointers are passed as parameters, not captured. The lambda object dies at the end
        // of this statement while the coroutine may still be suspended; parameters are copied into
        // the coroutine frame and stay valid.
        engine::StartGlobalTask([](game::MoreGamesWindowManager* m, bool* flag) -> engine::Task<void> {
            co_await m->Initialize();
            *flag = true;
        }(promotion, &done));
        // The transfer takes real time, so the limit is on the wall clock, not a number of frames.
        // The short sleep in each pass gives the server time to answer.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!done && std::chrono::steady_clock::now() < end) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done);

        opened.clear();
        // Opened only after Initialize has finished, so the window is built from the final outcome
        // of the load.
        auto* window = dynamic_cast<game::MoreGamesWindow*>(manager->OpenImmediate(WindowsConstants::MORE_GAMES));
        ASSERT_NE(window, nullptr);
        Settle();
        EXPECT_EQ(window->ShowsGame(), c.showsGame);
        EXPECT_EQ(Shown(window->gameObject(), "Panel/BodyText"), !c.showsGame);
        if (c.showsGame) {
            Press(window->gameObject(), "Panel/GameButton");
            // The address must arrive unchanged and exactly once.
            EXPECT_EQ(opened, std::vector<std::string>{c.storeLink});
        }
        Press(window->gameObject(), "Panel/CloseButton");
        Settle();
        EXPECT_EQ(Count(WindowsConstants::MORE_GAMES), 0u);
        // Removes this pass's manager so that the next case creates its own and cannot show a
        // picture left from an earlier one.
        engine::DestroyImmediate(promotion->gameObject());
    }
    game::JsonLoader::SetBaseAddress(builtBase);
}

}  // namespace
}  // namespace menus_test
