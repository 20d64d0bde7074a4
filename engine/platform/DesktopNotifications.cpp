/*
 * Shows and closes desktop notifications by calling the session bus's notification service through
 * libdbus. Show and Close each find the bus address, open and register a connection of their own,
 * send one message, block for the reply and drop the connection again, so nothing is kept between
 * calls except the id that Show returns and Close takes. A failure at any step ends the call with
 * 0 or false and leaves the reason in whyNot.
 */
#include "engine/platform/DesktopNotifications.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// libdbus's error, freed on every path.
struct Error {
    DBusError e;
    Error() { dbus_error_init(&e); }
    ~Error() { dbus_error_free(&e); }
    bool Set() const { return dbus_error_is_set(&e); }
    std::string Text() const { return Set() ? std::string(e.message ? e.message : e.name) : std::string(); }
};

// libdbus wants a private connection closed before its last reference is dropped; the unref alone
// is not enough.
struct ConnectionClose {
    void operator()(DBusConnection* c) const {
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionClose>;

struct MessageUnref {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// A private connection, so closing it never touches a bus connection another part of the
// process shares; the process must not exit when the bus goes away.
Connection Open(std::string& whyNot) {
    const std::string address = DesktopNotifications::SessionBusAddress();
    if (address.empty()) {
        whyNot = "no session bus";
        return nullptr;
    }
    Error err;
    Connection c(dbus_connection_open_private(address.c_str(), &err.e));
    if (!c) {
        whyNot = "the session bus does not answer: " + err.Text();
        return nullptr;
    }
    dbus_connection_set_exit_on_disconnect(c.get(), FALSE);
    // A connection opened by address is not yet known to the bus, so registering must come before
    // any method call. If it fails, the early return still closes the connection through its
    // deleter.
    if (!dbus_bus_register(c.get(), &err.e)) {
        whyNot = "the session bus refuses the game: " + err.Text();
        return nullptr;
    }
    return c;
}

Message Call(DBusConnection* c, DBusMessage* call, std::string& whyNot) {
    Error err;
    // Blocks the calling thread until the reply or the timeout. An error reply also comes back as
    // null with err filled in, so a non-null result means the service returned normally.
    Message reply(dbus_connection_send_with_reply_and_block(c, call, DesktopNotifications::kReplyTimeoutMs, &err.e));
    if (!reply) whyNot = "no notification service: " + err.Text();
    return reply;
}

bool AppendText(DBusMessageIter* it, const std::string& text) {
    const char* p = text.c_str();
    return dbus_message_iter_append_basic(it, DBUS_TYPE_STRING, &p);
}

}  // namespace

std::string DesktopNotifications::SessionBusAddress() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir) {
        const std::string socket = std::string(dir) + "/bus";
        struct stat st {};
        // A runtime directory of /run/user/1000 gives unix:path=/run/user/1000/bus, but only if a
        // socket exists there.
        if (::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return "unix:path=" + socket;
    }
    return {};
}

uint32_t DesktopNotifications::Show(const std::string& appName, const std::string& title, const std::string& body,
                                    std::string& whyNot) {
    // libdbus requires strings in a message to be valid UTF-8, so bad text is turned away before a
    // connection is opened.
    for (const std::string* text : {&appName, &title, &body})
        if (!dbus_validate_utf8(text->c_str(), nullptr)) {
            whyNot = "the text is not UTF-8";
            return 0;
        }
    Connection c = Open(whyNot);
    if (!c) return 0;
    Message call(dbus_message_new_method_call(kService, kPath, kInterface, "Notify"));
    if (!call) {
        whyNot = "out of memory";
        return 0;
    }
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
    DBusMessageIter it, list;
    dbus_message_iter_init_append(call.get(), &it);
    const dbus_uint32_t replaces = 0;
    const dbus_int32_t expire = -1;  // the service's own default
    bool ok = AppendText(&it, appName) && dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &replaces) &&
              AppendText(&it, "") && AppendText(&it, title) && AppendText(&it, body);
    // Both arrays are empty, yet each must be opened with its element type and closed again,
    // because the arguments have to add up to the signature susssasa{sv}i.
    ok = ok && dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "s", &list) &&
         dbus_message_iter_close_container(&it, &list);
    ok = ok && dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "{sv}", &list) &&
         dbus_message_iter_close_container(&it, &list);
    ok = ok && dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &expire);
    if (!ok) {
        whyNot = "out of memory";
        return 0;
    }
    Message reply = Call(c.get(), call.get(), whyNot);
    if (!reply) return 0;
    Error err;
    dbus_uint32_t id = 0;
    // Zero is this function's failure value, so an id of 0 counts as a failure too; err is then
    // unset and no detail is added.
    if (!dbus_message_get_args(reply.get(), &err.e, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID) || id == 0) {
        whyNot = "the notification service answered without an id" + (err.Set() ? ": " + err.Text() : "");
        return 0;
    }
    return id;
}

bool DesktopNotifications::Close(uint32_t id, std::string& whyNot) {
    Connection c = Open(whyNot);
    if (!c) return false;
    Message call(dbus_message_new_method_call(kService, kPath, kInterface, "CloseNotification"));
    const dbus_uint32_t which = id;
    if (!call || !dbus_message_append_args(call.get(), DBUS_TYPE_UINT32, &which, DBUS_TYPE_INVALID)) {
        whyNot = "out of memory";
        return false;
    }
    return Call(c.get(), call.get(), whyNot) != nullptr;
}

}  // namespace engine
