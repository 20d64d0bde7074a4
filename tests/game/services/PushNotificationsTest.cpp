// Reminders: leaving the game schedules one some hours ahead, coming back cancels it (and takes
// a shown one away), and a desktop with no notification service says so once when one falls due.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Background.h"
#include "game/services/PushNotifications.h"

#include <gtest/gtest.h>

namespace {

using game::DesktopNotificationService;
using game::DesktopNotifier;
using game::PushNotifications;

// Puts a settable clock and a fake notification service under the real notifier, so that a day
// passes by adding to `now` and no desktop is needed.
class PushNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime& rt = engine::Runtime::Get();
        rt.Reset();
        rt.SetActiveScene(rt.CreateScene("Reminders"));
        engine::Log::SetEcho(false);
        engine::Log::ClearHistory();
        // Clock() gives access to the shared function itself. The old one is kept for TearDown
        // because the replacement captures this fixture and must not outlive it.
        _clock = PushNotifications::Clock();
        PushNotifications::Clock() = [this] { return now; };
        DesktopNotificationService fake;
        fake.show = [this](const std::string& title, const std::string& body, std::string& whyNot) -> uint32_t {
            if (!serviceUp) {
                whyNot = "no session bus";
                // Zero means not shown, with the reason in whyNot. Real ids are the size of the
                // list after adding, so the first is 1 and none collides with zero.
                return 0;
            }
            onScreen.push_back(title + " / " + body);
            return uint32_t(onScreen.size());
        };
        fake.close = [this](uint32_t id) { closed.push_back(id); };
        auto desktop = std::make_unique<DesktopNotifier>(fake);
        // The plain pointer is taken before the move, which leaves `desktop` empty. It is good
        // until TearDown replaces the notifier.
        notifier = desktop.get();
        PushNotifications::SetNotifier(std::move(desktop));
        // Comes last because the component needs the active scene, the clock and the notifier set
        // up above.
        reminders = engine::GameObject::Create("PushNotifications")->AddComponent<PushNotifications>();
    }
    void TearDown() override {
        // The component goes first, while the notifier and the clock it works with are still in
        // place.
        engine::Runtime::Get().Reset();
        PushNotifications::SetNotifier(nullptr);
        PushNotifications::Clock() = _clock;
        engine::Log::SetEcho(true);
    }
    static constexpr double kHour = 3600.0;
    // Seconds, like kHour. The start value is arbitrary, as the tests look at differences.
    double now = 1'000'000.0;
    DesktopNotifier* notifier = nullptr;
    PushNotifications* reminders = nullptr;
    std::function<double()> _clock;
    bool serviceUp = false;
    std::vector<std::string> onScreen;  // what the fake service showed
    std::vector<uint32_t> closed;       // the ids it was asked to take away
};

TEST_F(PushNotificationsTest, LeavingSchedulesOneADayAheadAndComingBackCancelsIt) {
    EXPECT_TRUE(engine::Log::Contains("reminders: channel android_reminder_notifications ready"));
    reminders->OnApplicationPause(true);
    ASSERT_EQ(notifier->Pending().size(), 1u);
    EXPECT_EQ(notifier->Pending()[0].title, "Hey! Come back!");
    EXPECT_EQ(notifier->Pending()[0].body, "Animals need your help!");
    // 24 * 3600 is 86,400 seconds, so with the clock at 1,000,000 the reminder is due at
    // 1,086,400.
    EXPECT_DOUBLE_EQ(notifier->Pending()[0].deliverAt, now + 24 * kHour);

    now += 23 * kHour;
    engine::Background::Poll();  // the game stands still; the reminder's clock does not
    EXPECT_EQ(notifier->Shown(), 0);
    reminders->OnApplicationPause(false);
    EXPECT_TRUE(notifier->Pending().empty());
    // Now 25 hours after leaving, one hour past the time at which the cancelled reminder was due.
    now += 2 * kHour;
    engine::Background::Poll();
    EXPECT_EQ(notifier->Shown(), 0) << "a cancelled reminder never shows";
}

TEST_F(PushNotificationsTest, ADueReminderIsShownOnceAndTheMissingServiceSaidOnce) {
    reminders->OnApplicationPause(true);
    reminders->OnApplicationPause(true);  // losing focus again keeps one reminder
    EXPECT_EQ(notifier->Pending().size(), 1u);
    // Lands exactly on the due time, so a reminder counts as due when the clock equals deliverAt
    // and not just when it has passed it.
    now += 24 * kHour;
    engine::Background::Poll();
    engine::Background::Poll();
    // The fake service is down here, yet the reminder counts as shown and leaves the pending list.
    // A failed delivery is not tried again at the next poll.
    EXPECT_EQ(notifier->Shown(), 1);
    EXPECT_TRUE(notifier->Pending().empty());
    reminders->OnApplicationPause(false);
    reminders->OnApplicationPause(true);
    now += 24 * kHour;
    engine::Background::Poll();
    EXPECT_EQ(notifier->Shown(), 2);
    size_t lines = 0;
    // Two reminders fell due without a service, but the history may hold one line about it. Each
    // comparison adds 0 or 1 to the count.
    for (const std::string& line : engine::Log::History())
        lines += line.find("no notification service") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

TEST_F(PushNotificationsTest, TheServiceShowsADueReminderAndComingBackTakesItAway) {
    serviceUp = true;
    reminders->OnApplicationPause(true);
    now += 24 * kHour;
    engine::Background::Poll();
    engine::Background::Poll();
    EXPECT_EQ(onScreen, std::vector<std::string>{"Hey! Come back! / Animals need your help!"});
    // Polling again neither repeats the reminder nor closes it. Taking it away is left to the
    // return to the game.
    EXPECT_TRUE(closed.empty());
    reminders->OnApplicationPause(false);
    EXPECT_EQ(closed, std::vector<uint32_t>{1});
    // This second reminder is cancelled while still pending, so the service is not asked to close
    // anything and the list stays at one id.
    reminders->OnApplicationPause(true);
    reminders->OnApplicationPause(false);
    EXPECT_EQ(closed.size(), 1u) << "only what is on screen is taken away";
    EXPECT_FALSE(engine::Log::Contains("no notification service"));
}

TEST_F(PushNotificationsTest, HoursOutOfRangeFallBackToADay) {
    // Zero, a negative number and a far too large one all give 24 hours instead of a reminder due
    // at once, in the past or years ahead.
    for (int32_t hours : {0, -5, 100000}) {
        reminders->_NotificationsSendTimeInHours = hours;
        reminders->OnApplicationPause(true);
        ASSERT_EQ(notifier->Pending().size(), 1u) << hours;
        EXPECT_DOUBLE_EQ(notifier->Pending()[0].deliverAt, now + 24 * kHour) << hours;
        // Clears the pending reminder so that the next round starts from an empty list.
        reminders->OnApplicationPause(false);
    }
}

}  // namespace
