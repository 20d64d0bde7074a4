// The desktop's notifications over a real session bus: a private bus daemon started here, with a
// small stand-in notification service on it that records what it was asked and answers as the
// desktop's would. Without the bus daemon installed the tests are skipped, saying so.
#include "engine/platform/DesktopNotifications.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::DesktopNotifications;

// A session bus of its own: no service activation, so only what the test registers answers.
constexpr const char* kBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Owns the daemon process and its scratch directory for one test. If the pipe, the fork or the
// exec fails, Address() stays empty; that is the only sign of failure, so a test checks it before
// using the bus.
class PrivateBus {
public:
    PrivateBus() {
        _dir = fs::temp_directory_path() / ("bq-bus-" + std::to_string(::getpid()));
        fs::create_directories(_dir);
        std::ofstream(_dir / "bus.conf") << kBusConfig;
        int out[2];
        if (::pipe(out) != 0) return;
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(out[1], 1);
            if (int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) ::dup2(quiet, 2);  // its warnings
            ::close(out[0]);
            ::close(out[1]);
            // --nofork keeps the daemon in this very child, so _pid is the process the destructor
            // signals. Should the exec fail, _exit ends the child without running the test
            // program's exit handlers.
            const std::string config = "--config-file=" + (_dir / "bus.conf").string();
            ::execlp("dbus-daemon", "dbus-daemon", config.c_str(), "--nofork", "--print-address=1",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent's write end is closed by now, so a daemon that fails to start ends the read
        // at end of file with an empty line instead of blocking for good. Otherwise the read waits
        // until the daemon has printed its address.
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        _address = line;
    }
    ~PrivateBus() {
        // kill with -1 would signal every process it may reach, so a failed fork must not get
        // there. Waiting reaps the child and has the daemon gone before its directory is removed.
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            ::waitpid(_pid, nullptr, 0);
        }
        fs::remove_all(_dir);
    }
    const std::string& Address() const { return _address; }

private:
    fs::path _dir;
    pid_t _pid = -1;
    std::string _address;
};

// The notification service as the desktop runs it, reduced to what the game calls.
class StandInService {
public:
    struct Shown {
        std::string app, summary, body;
        int32_t expire;
    };

    // The connection is private because this class closes it itself and must not share it with the
    // code under test in the same process. Registering comes first, as a bus takes no other
    // request before it. The thread starts only once the name is owned, which is what Running()
    // reports.
    explicit StandInService(const std::string& address) {
        DBusError err;
        dbus_error_init(&err);
        _c = dbus_connection_open_private(address.c_str(), &err);
        if (_c && dbus_bus_register(_c, &err) &&
            dbus_bus_request_name(_c, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) ==
                DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
            _thread = std::thread([this] { Serve(); });
        dbus_error_free(&err);
    }
    ~StandInService() {
        // The thread has to be joined before the connection goes, since Serve() uses it until it
        // sees _stop. libdbus wants a private connection closed before its last reference is
        // dropped.
        _stop = true;
        if (_thread.joinable()) _thread.join();
        if (_c) {
            dbus_connection_close(_c);
            dbus_connection_unref(_c);
        }
    }
    bool Running() const { return _thread.joinable(); }
    std::vector<Shown> ShownSoFar() {
        std::lock_guard lock(_m);
        return _shown;
    }
    std::vector<uint32_t> ClosedSoFar() {
        std::lock_guard lock(_m);
        return _closed;
    }

private:
    void Serve() {
        while (!_stop) {
            // Waits at most 20 ms for traffic, so the loop soon looks at _stop again. This call
            // only fills the incoming queue; the inner loop empties it and must release each
            // message it pops.
            dbus_connection_read_write(_c, 20);
            while (DBusMessage* m = dbus_connection_pop_message(_c)) {
                Answer(m);
                dbus_message_unref(m);
            }
        }
    }
    void Answer(DBusMessage* m) {
        const char* iface = "org.freedesktop.Notifications";
        DBusMessage* reply = nullptr;
        if (dbus_message_is_method_call(m, iface, "Notify")) {
            DBusMessageIter it;
            dbus_message_iter_init(m, &it);
            std::vector<std::string> texts;
            int32_t expire = 0;
            // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
            std::string signature = dbus_message_get_signature(m);
            // Collects only top-level strings and the int32; the uint32 id, the actions array and
            // the hints dictionary are stepped over. A well-formed call leaves four texts: app
            // name, icon, summary and body, so 0, 2 and 3 are kept.
            do {
                const int type = dbus_message_iter_get_arg_type(&it);
                if (type == DBUS_TYPE_STRING) {
                    const char* s = nullptr;
                    dbus_message_iter_get_basic(&it, &s);
                    texts.emplace_back(s);
                } else if (type == DBUS_TYPE_INT32) {
                    dbus_message_iter_get_basic(&it, &expire);
                }
            } while (dbus_message_iter_next(&it));
            if (signature == "susssasa{sv}i" && texts.size() == 4) {
                std::lock_guard lock(_m);
                // Recorded before the reply is sent, so a caller that has its id finds the entry
                // in ShownSoFar(). The id is taken after the push: the first notification gets 40
                // + 1 = 41.
                _shown.push_back({texts[0], texts[2], texts[3], expire});
                const dbus_uint32_t id = 40 + uint32_t(_shown.size());
                reply = dbus_message_new_method_return(m);
                dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            } else {
                reply = dbus_message_new_error(m, DBUS_ERROR_INVALID_ARGS, signature.c_str());
            }
        } else if (dbus_message_is_method_call(m, iface, "CloseNotification")) {
            dbus_uint32_t id = 0;
            if (dbus_message_get_args(m, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
                std::lock_guard lock(_m);
                _closed.push_back(id);
            }
            reply = dbus_message_new_method_return(m);
        }
        if (reply) {
            dbus_connection_send(_c, reply, nullptr);
            dbus_connection_flush(_c);
            dbus_message_unref(reply);
        }
    }

    DBusConnection* _c = nullptr;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::mutex _m;
    std::vector<Shown> _shown;
    std::vector<uint32_t> _closed;
};

bool BusDaemonInstalled() { return std::system("command -v dbus-daemon > /dev/null 2>&1") == 0; }

// Points the game at one bus, or at none, for one test.
class SessionEnv {
public:
    SessionEnv(const std::optional<std::string>& address, const std::string& runtimeDir) {
        // Saved before they are overwritten, and as copies, because the pointer from getenv may
        // not outlive a later setenv.
        Save("DBUS_SESSION_BUS_ADDRESS");
        Save("XDG_RUNTIME_DIR");
        if (address) ::setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
        else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    }
    ~SessionEnv() {
        // A variable that was unset before is removed again, not left as an empty string.
        for (auto& [name, value] : _saved)
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
    }

private:
    void Save(const char* name) {
        const char* v = std::getenv(name);
        _saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

TEST(DesktopNotifications, NotifyAndCloseReachTheServiceOnTheSessionBus) {
    if (!BusDaemonInstalled()) GTEST_SKIP() << "dbus-daemon is not installed: the session bus is not tried";
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().empty()) << "the bus daemon gave no address";
    // Declared after the bus and before the service, so on leaving the service disconnects first,
    // then the environment is restored, and the daemon stops last. The runtime directory leads
    // nowhere, so only the address can name a bus.
    SessionEnv env(bus.Address(), "/nonexistent");
    std::string whyNot;

    // The bus runs, but nobody owns the notification name yet and nothing can be activated, so the
    // call must fail with a reason.
    EXPECT_EQ(DesktopNotifications::Show("Bramble Quest", "Hey!", "Animals need you", whyNot), 0u);
    EXPECT_NE(whyNot.find("no notification service"), std::string::npos) << whyNot;

    StandInService service(bus.Address());
    ASSERT_TRUE(service.Running());
    whyNot.clear();
    const uint32_t id = DesktopNotifications::Show("Bramble Quest", "Komm zurück! 🐢", "Tiere brauchen dich", whyNot);
    EXPECT_EQ(id, 41u) << whyNot;
    const auto shown = service.ShownSoFar();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].app, "Bramble Quest");
    EXPECT_EQ(shown[0].summary, "Komm zurück! 🐢") << "the text crosses the bus as it is";
    EXPECT_EQ(shown[0].body, "Tiere brauchen dich");
    // -1 leaves the display time to the desktop's service.
    EXPECT_EQ(shown[0].expire, -1);
    EXPECT_TRUE(DesktopNotifications::Close(id, whyNot)) << whyNot;
    EXPECT_EQ(service.ClosedSoFar(), std::vector<uint32_t>{id});

    EXPECT_EQ(DesktopNotifications::Show("Bramble Quest", "bad \xff text", "", whyNot), 0u);
    EXPECT_EQ(service.ShownSoFar().size(), 1u) << "text that is not UTF-8 never reaches the bus";
}

TEST(DesktopNotifications, NoSessionBusIsAReasonNotACrash) {
    const fs::path empty = fs::temp_directory_path() / ("bq-nobus-" + std::to_string(::getpid()));
    fs::create_directories(empty);
    {
        // Neither the variable nor the empty runtime directory offers a bus here. Each block
        // restores the environment before the next one saves it.
        SessionEnv env(std::nullopt, empty.string());
        EXPECT_EQ(DesktopNotifications::SessionBusAddress(), "");
        std::string whyNot;
        EXPECT_EQ(DesktopNotifications::Show("Bramble Quest", "Hey!", "", whyNot), 0u);
        EXPECT_EQ(whyNot, "no session bus");
        EXPECT_FALSE(DesktopNotifications::Close(3, whyNot));
    }
    {
        // An address is given this time but its socket does not exist, so the reason differs from
        // having no bus at all.
        SessionEnv env(std::string("unix:path=") + (empty / "gone").string(), empty.string());
        std::string whyNot;
        EXPECT_EQ(DesktopNotifications::Show("Bramble Quest", "Hey!", "", whyNot), 0u);
        EXPECT_NE(whyNot.find("does not answer"), std::string::npos) << whyNot;
    }
    fs::remove_all(empty);
}

}  // namespace
