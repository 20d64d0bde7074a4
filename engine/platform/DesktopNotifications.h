#pragma once
// The desktop's notification service: the freedesktop notifications daemon on the session bus.
// Each call opens its own short connection, so nothing is held while no notification is due.
// No session bus, no service answering, or a refusal: the call fails and says why.
#include <cstdint>
#include <string>

namespace engine {

class DesktopNotifications {
public:
    /// How long a call waits for the service's answer.
    static constexpr int kReplyTimeoutMs = 3000;

    /// Shows a notification; the id the service gave it, or 0 with the reason in `whyNot`.
    static uint32_t Show(const std::string& appName, const std::string& title, const std::string& body,
                         std::string& whyNot);
    /// Takes a shown notification away; false (with the reason) when the service did not answer.
    static bool Close(uint32_t id, std::string& whyNot);
    /// The session bus's address: $DBUS_SESSION_BUS_ADDRESS, else the bus socket under
    /// $XDG_RUNTIME_DIR when there is one; "" when there is no session bus.
    static std::string SessionBusAddress();
};

}  // namespace engine
