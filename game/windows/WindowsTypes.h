#pragma once
// Small enums and records shared by the window library: groups, window status, the data a
// window is opened with and what it reports when it closes.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace WindowsSystem::Core {

class IWindowView;

/// Windows of one group stack together; the manager keys its lists by the group's name.
enum class WindowGroup { Default = 0, Events = 1 };

enum class Status { Closed = 0, Opening = 1, Opened = 2, Closing = 3 };

/// Device orientation as the platform reports it (the game itself runs in landscape).
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// "Default" or "Events".
const char* GroupName(WindowGroup group);
const char* StatusName(Status status);

/// What a window hands back to the code that closed it.
struct CloseCallbackParams {
    bool result = false;  ///< true after OnAccept, false after OnDecline
};

using WindowCallback = std::function<void(IWindowView*)>;
/// Receives the window's close parameters, null when the window was closed without a verdict.
using CloseCallback = std::function<void(const CloseCallbackParams*)>;

/// Callbacks given to one opening of a window; each receives the window and may be empty.
/// Windows that take richer data derive from this (see BaseWindowT).
class IncomingData {
public:
    IncomingData() = default;
    IncomingData(WindowCallback onWindowOpen, WindowCallback onWindowClose, WindowCallback onOpenAnimPlayed,
                 WindowCallback onCloseAnimPlayed)
        : onWindowOpen(std::move(onWindowOpen)),
          onWindowClose(std::move(onWindowClose)),
          onOpenAnimPlayed(std::move(onOpenAnimPlayed)),
          onCloseAnimPlayed(std::move(onCloseAnimPlayed)) {}
    virtual ~IncomingData() = default;

    WindowCallback onWindowOpen;
    WindowCallback onWindowClose;
    WindowCallback onOpenAnimPlayed;
    WindowCallback onCloseAnimPlayed;
};

using IncomingDataPtr = std::shared_ptr<IncomingData>;

/// A window to reopen once the window carrying this record is taken away.
struct ParentWindowData {
    std::string windowId;
    IncomingDataPtr incomingData;
};

/// One open or waiting window as the manager's lists record it.
struct PendingWindowData {
    std::string windowId;
    std::string groupId;
    IncomingDataPtr data;  ///< may be null
    friend bool operator==(const PendingWindowData&, const PendingWindowData&) = default;
};

/// Something a window may be told about while it is shown.
class WindowEventData {
public:
    virtual ~WindowEventData() = 0;
};
inline WindowEventData::~WindowEventData() = default;

class CurrenciesUpdatedEvent : public WindowEventData {};

class CoinsUpdatedEvent : public WindowEventData {
public:
    int32_t previousCoinsCount = 0;
    int32_t currentCoinsCount = 0;
};

}  // namespace WindowsSystem::Core
