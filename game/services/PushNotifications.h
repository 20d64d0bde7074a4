#pragma once
// Reminder notifications: when the player leaves the game (the window minimised or in the
// background), a reminder is scheduled some hours ahead; coming back cancels every pending one.
// The notification service is the platform's, behind INotifier.
#include "engine/core/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

struct NotificationChannel {
    std::string id, name, description;
};

struct ReminderNotification {
    std::string title, body;
    /// When it is to be shown, in seconds of the wall clock (Unix time).
    double deliverAt = 0.0;
};

/// The platform's local notifications.
class INotifier {
public:
    virtual ~INotifier() = default;
    virtual void Initialize(const NotificationChannel& channel) = 0;
    virtual void Schedule(const ReminderNotification& notification) = 0;
    virtual void CancelAll() = 0;
};

/// Where the desktop shows a reminder: the session bus's notification service unless a test
/// puts another in. `show` answers the shown notification's id, or 0 with the reason.
struct DesktopNotificationService {
    std::function<uint32_t(const std::string& title, const std::string& body, std::string& whyNot)> show;
    std::function<void(uint32_t id)> close;
    /// The freedesktop notifications on the session bus.
    static DesktopNotificationService SessionBus();
};

/// The desktop's: it keeps the pending reminders itself and shows each through the desktop's
/// notification service when its time comes (polled also while the game stands still in the
/// background). Coming back takes a shown reminder away again. No service: one log line, once.
class DesktopNotifier final : public INotifier {
public:
    explicit DesktopNotifier(DesktopNotificationService service = DesktopNotificationService::SessionBus());
    ~DesktopNotifier() override;
    void Initialize(const NotificationChannel& channel) override;
    void Schedule(const ReminderNotification& notification) override;
    void CancelAll() override;
    /// Shows what is due at `now` (seconds of the wall clock).
    void Poll(double now);

    const std::vector<ReminderNotification>& Pending() const { return _pending; }
    /// The reminders that fell due, shown or not.
    int Shown() const { return _shown; }

private:
    DesktopNotificationService _service;
    std::vector<ReminderNotification> _pending;
    std::vector<uint32_t> _onScreen;
    int _shown = 0;
    bool _toldNoService = false;
    uint64_t _poll = 0;
};

class PushNotifications : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "PushNotifications"; }

    /// The notification service (the desktop one unless another was installed).
    static INotifier& Notifier();
    static void SetNotifier(std::unique_ptr<INotifier> notifier);
    /// Wall clock in seconds; tests replace it.
    static std::function<double()>& Clock();

    /// The game went to the background (true) or came back (false).
    void OnApplicationPause(bool paused);

    std::string _NotificationTitle = "Hey! Come back!";
    std::string _NotificationDescription = "Animals need your help!";
    int32_t _NotificationsSendTimeInHours = 24;

    static constexpr const char* kChannelId = "android_reminder_notifications";
    static constexpr const char* kChannelName = "Android reminder notifications";
    static constexpr const char* kChannelDescription = "Reminder notifications";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    uint64_t _pauseListener = 0;
};

}  // namespace game
