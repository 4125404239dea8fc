/*
 * Looks up another process's window on the X display by title and process id, and can ask it to
 * close. Both public functions open a connection of their own, check that it works, search the
 * root window's children and disconnect on return, so no state is kept between calls. The search
 * asks the server about one child after another and waits for the replies. A request that fails
 * gives a null reply, which counts as no match.
 */
#include "ui/x_windows.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace zentrik::testing {

namespace {

// xcb allocates replies with malloc and leaves freeing them to the caller; a null reply needs no
// freeing.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

class Display {
public:
    // xcb_connect returns a connection object even on failure, so it is disconnected either way.
    // usable() must be checked before the other methods: root() reads setup data that a failed
    // connection does not have.
    Display() : _connection(xcb_connect(nullptr, nullptr)) {}
    ~Display() { xcb_disconnect(_connection); }
    Display(const Display &) = delete;
    Display &operator=(const Display &) = delete;

    bool usable() const { return xcb_connection_has_error(_connection) == 0; }
    xcb_connection_t *connection() const { return _connection; }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(_connection)).data->root; }

    // The 0 lets the server create an atom it does not know yet, so NONE means that the request
    // itself failed.
    xcb_atom_t atom(const char *name) const {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(_connection, xcb_intern_atom(_connection, 0, std::strlen(name), name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // The mapped child of the root window with this title and owner.
    std::optional<xcb_window_t> mappedWindow(const QByteArray &title, qint64 pid) const {
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(_connection, xcb_query_tree(_connection, root()), nullptr), &std::free);
        if (!tree) return std::nullopt;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        // These are the root's direct children, so a window that a window manager has put inside a
        // frame is not matched. They come in stacking order from the bottom, and the first match
        // wins.
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            if (isMapped(children[i]) && titleOf(children[i]) == title &&
                ownerOf(children[i], pidAtom) == pid)
                return children[i];
        }
        return std::nullopt;
    }

private:
    bool isMapped(xcb_window_t window) const {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(_connection, xcb_get_window_attributes(_connection, window),
                                            nullptr),
            &std::free);
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // The length counts 32-bit units, so at most 1024 bytes are read. A property that is missing
    // or of another type gives an empty array. The bytes are copied because the reply is freed on
    // return.
    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const {
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(_connection, xcb_get_property(_connection, 0, window, name, type, 0, 256),
                                   nullptr),
            &std::free);
        if (!reply) return {};
        return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    QByteArray titleOf(xcb_window_t window) const {
        return property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    }

    qint64 ownerOf(xcb_window_t window, xcb_atom_t pidAtom) const {
        const QByteArray value = property(window, pidAtom, XCB_ATOM_CARDINAL);
        // Without a four-byte value the owner is -1, which matches no real process id.
        if (value.size() != sizeof(std::uint32_t)) return -1;
        std::uint32_t pid;
        std::memcpy(&pid, value.constData(), sizeof pid);
        return pid;
    }

    xcb_connection_t *_connection;
};

}  // namespace

bool findMappedWindow(const QByteArray &title, qint64 pid) {
    const Display display;
    return display.usable() && display.mappedWindow(title, pid).has_value();
}

bool requestClose(const QByteArray &title, qint64 pid) {
    const Display display;
    if (!display.usable()) return false;
    const auto window = display.mappedWindow(title, pid);
    if (!window) return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = *window;
    event.type = display.atom("WM_PROTOCOLS");
    event.data.data32[0] = display.atom("WM_DELETE_WINDOW");
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(display.connection(), 0, *window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&event));
    // Sending merely queues the event, so it must be flushed before the display disconnects. True
    // means the request was written out, not that the window has closed.
    return xcb_flush(display.connection()) > 0;
}

}  // namespace zentrik::testing
