/*
 * Schedules one reminder when the game is paused and withdraws it when the game resumes. The
 * component listens for window pauses and speaks only to the INotifier in Slot(), a
 * DesktopNotifier unless SetNotifier has put in another. DesktopNotifier holds waiting reminders
 * in _pending; its background poll hands those that are due to the desktop service and keeps the
 * returned ids in _onScreen so that they can be closed later. Scheduling and polling read the same
 * Clock(), which is what makes their times comparable.
 */
#include "game/services/PushNotifications.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/meta/Reflect.h"
#include "engine/platform/Background.h"
#include "engine/platform/DesktopNotifications.h"
#include "engine/render/Window.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace game {

namespace {

std::unique_ptr<INotifier>& Slot() {
    static std::unique_ptr<INotifier> notifier;
    return notifier;
}

constexpr const char* kAppName = "Bramble Quest";

// A month at most: a larger setting is a slip, and a negative one would fire at once.
constexpr int32_t kMaxHours = 24 * 31;

}  // namespace

DesktopNotificationService DesktopNotificationService::SessionBus() {
    DesktopNotificationService service;
    service.show = [](const std::string& title, const std::string& body, std::string& whyNot) {
        return engine::DesktopNotifications::Show(kAppName, title, body, whyNot);
    };
    service.close = [](uint32_t id) {
        std::string whyNot;
        if (!engine::DesktopNotifications::Close(id, whyNot))
            engine::Log::Info("reminders: the shown reminder stays: {}", whyNot);
    };
    return service;
}

DesktopNotifier::DesktopNotifier(DesktopNotificationService service) : _service(std::move(service)) {
    // The callback holds `this`, so the destructor has to remove it. Clock() is fetched anew on
    // each poll, so a clock replaced later takes effect here too.
    _poll = engine::Background::Add([this] {
        Poll(PushNotifications::Clock()());
    });
}

DesktopNotifier::~DesktopNotifier() { engine::Background::Remove(_poll); }

void DesktopNotifier::Initialize(const NotificationChannel& channel) {
    engine::Log::Info("reminders: channel {} ready", channel.id);
}

void DesktopNotifier::Schedule(const ReminderNotification& notification) {
    _pending.push_back(notification);
}

void DesktopNotifier::CancelAll() {
    _pending.clear();
    // The list is emptied before the first close, so no id is closed twice even if a close leads
    // back here.
    for (uint32_t id : std::exchange(_onScreen, {}))
        if (_service.close) _service.close(id);
}

void DesktopNotifier::Poll(double now) {
    auto due = [now](const ReminderNotification& n) { return n.deliverAt <= now; };
    std::vector<ReminderNotification> falling;
    for (const ReminderNotification& n : _pending)
        if (due(n)) falling.push_back(n);
    // Due reminders leave _pending before the service is called: each is tried once, and one that
    // could not be shown is not tried again.
    std::erase_if(_pending, due);
    for (const ReminderNotification& n : falling) {
        ++_shown;
        // This reason stands when the service has no `show` function; calling an empty
        // std::function would throw.
        std::string whyNot = "no notification service";
        const uint32_t id = _service.show ? _service.show(n.title, n.body, whyNot) : 0;
        if (id != 0) {
            _onScreen.push_back(id);
            engine::Log::Info("reminders: \"{}\" shown", n.title);
        } else if (!std::exchange(_toldNoService, true)) {
            engine::Log::Info("reminders: no notification service on this desktop ({}); \"{}\" is not shown",
                              whyNot, n.title);
        }
    }
}

void PushNotifications::RegisterType() {
    engine::meta::Class<PushNotifications>("PushNotifications")
        .Base<engine::Component>()
        .Field("_NotificationTitle", &PushNotifications::_NotificationTitle)
        .Field("_NotificationDescription", &PushNotifications::_NotificationDescription)
        .Field("_NotificationsSendTimeInHours", &PushNotifications::_NotificationsSendTimeInHours);
}

INotifier& PushNotifications::Notifier() {
    if (!Slot()) Slot() = std::make_unique<DesktopNotifier>();
    return *Slot();
}

// Replacing destroys the former notifier, so a reference from Notifier() must not be kept across
// this call. After a null, the next Notifier() call makes the desktop one.
void PushNotifications::SetNotifier(std::unique_ptr<INotifier> notifier) { Slot() = std::move(notifier); }

std::function<double()>& PushNotifications::Clock() {
    static std::function<double()> clock = [] {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    };
    return clock;
}

void PushNotifications::Awake() {
    Notifier().Initialize({kChannelId, kChannelName, kChannelDescription});
    if (!transform()->Parent()) engine::DontDestroyOnLoad(gameObject());
    _pauseListener = engine::Window::AddPauseListener([this](bool paused) { OnApplicationPause(paused); });
}

// The listener holds `this` and must go before the component does; 0 means none was added.
void PushNotifications::OnDestroy() {
    if (_pauseListener != 0) engine::Window::RemovePauseListener(_pauseListener);
    _pauseListener = 0;
}

void PushNotifications::OnApplicationPause(bool paused) {
    if (!paused) {
        Notifier().CancelAll();
        return;
    }
    int32_t hours = _NotificationsSendTimeInHours;
    // 744 hours still pass, while 0 or 745 become 24. Only the local value changes, so a bad
    // setting warns at each pause.
    if (hours < 1 || hours > kMaxHours) {
        engine::Log::Warning("reminders: {} hours is out of range; a reminder a day ahead instead", hours);
        hours = 24;
    }
    Notifier().CancelAll();  // one reminder at a time
    // With 24 hours the reminder is due 86400 seconds from now.
    Notifier().Schedule({_NotificationTitle, _NotificationDescription, Clock()() + hours * 3600.0});
    engine::Log::Info("reminders: one scheduled {} hours ahead", hours);
}

}  // namespace game
