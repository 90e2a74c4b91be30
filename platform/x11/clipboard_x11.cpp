// The selections through an unmapped window of a private connection: its thread answers other
// programs' requests for the text it owns and fetches the text of the selections' owners.
// Text larger than one property arrives in pieces (the INCR protocol), which are read; the text
// offered here is one page at most and always goes whole.
#include "platform/clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kAnswerTimeoutMs = 2000;

struct Atoms {
    Atom primary, clipboard, targets, utf8_string, text, string, property, incr;
};

// Work handed to the clipboard thread, under queue_mutex.
struct Command {
    bool offer = false;
    std::string text;                                // offer
    bool primary = false;                            // request
    void (*on_text)(const std::string&) = nullptr;   // request
};

std::mutex queue_mutex;
std::deque<Command> queue;  // under queue_mutex
int wake_fd = -1;           // written by clipboard_start and clipboard_stop, around the thread
std::thread clipboard_thread;
std::atomic<bool> stopping{false};  // written by clipboard_stop; read by the clipboard thread

// The clipboard thread's own state.
Display* display = nullptr;
Window window = 0;
Atoms atoms{};
std::string offered;                  // the text PRIMARY and CLIPBOARD hold while owned
bool owns_primary = false, owns_clipboard = false;
struct Pending {
    Command command;
    Atom target = 0;
    std::chrono::steady_clock::time_point asked;  // or the last piece's arrival
    bool in_pieces = false;                       // the owner sends INCR pieces
    Atom piece_type = 0;
    std::string pieces;
};
std::deque<Pending> pending;  // requests sent, oldest first; one is on the wire at a time

std::string latin1_of(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        out += c <= 0xFF ? static_cast<char>(c) : '?';
        i += length;
    }
    return out;
}

std::string utf8_of_latin1(const std::string& latin1) {
    std::string out;
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void answer_request(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Obsolete clients name no property: the target's name is used.
    reply.property = request.property ? request.property : request.target;
    const bool owned = (request.selection == atoms.primary && owns_primary) ||
                       (request.selection == atoms.clipboard && owns_clipboard);
    if (!owned) {
        reply.property = 0;
    } else if (request.target == atoms.targets) {
        const Atom offered_targets[] = {atoms.targets, atoms.utf8_string, atoms.text, atoms.string};
        XChangeProperty(display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered_targets), 4);
    } else if (request.target == atoms.utf8_string || request.target == atoms.text ||
               request.target == atoms.string) {
        const std::string bytes = request.target == atoms.string ? latin1_of(offered) : offered;
        const Atom type = request.target == atoms.string ? atoms.string : atoms.utf8_string;
        XChangeProperty(display, request.requestor, reply.property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size()));
    } else {
        reply.property = 0;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
}

void ask_owner(Pending& request) {
    request.asked = std::chrono::steady_clock::now();
    XDeleteProperty(display, window, atoms.property);
    XConvertSelection(display, request.command.primary ? atoms.primary : atoms.clipboard,
                      request.target, atoms.property, window, CurrentTime);
}

void send_next_request() {
    if (!pending.empty()) ask_owner(pending.front());
}

// The property's bytes, deleted once read (which asks an INCR owner for the next piece).
bool read_property(Atom* type, std::string* bytes) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display, window, atoms.property, 0, 0x7FFFFFFF, True,
                                         AnyPropertyType, type, &format, &count, &after,
                                         &data) == Success;
    if (read && data && format == 8) bytes->assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return read && (format == 8 || *type == atoms.incr);
}

void deliver(const Pending& request, Atom type, const std::string& text) {
    if (!text.empty() && (type == atoms.utf8_string || type == atoms.string)) {
        request.command.on_text(type == atoms.string ? utf8_of_latin1(text) : text);
    }
}

// The owner's answer: the text, the start of its pieces, or no property (then UTF-8 is
// retried as STRING once).
void take_answer(const XSelectionEvent& answer) {
    if (pending.empty() || pending.front().in_pieces) return;
    Pending request = pending.front();
    pending.pop_front();
    if (answer.property == 0) {
        if (request.target == atoms.utf8_string) {
            request.target = atoms.string;
            pending.push_front(request);
        }
        send_next_request();
        return;
    }
    Atom type = 0;
    std::string text;
    if (read_property(&type, &text) && type == atoms.incr) {
        // Deleting the INCR property above asked for the first piece.
        request.in_pieces = true;
        request.asked = std::chrono::steady_clock::now();
        pending.push_front(std::move(request));
        return;
    }
    deliver(request, type, text);
    send_next_request();
}

// A piece of INCR text arrived; the empty piece ends it.
void take_piece(const XPropertyEvent& event) {
    if (pending.empty() || !pending.front().in_pieces || event.window != window ||
        event.atom != atoms.property || event.state != PropertyNewValue) {
        return;
    }
    Pending& request = pending.front();
    Atom type = 0;
    std::string piece;
    read_property(&type, &piece);
    request.asked = std::chrono::steady_clock::now();
    if (!piece.empty()) {
        request.piece_type = type;
        request.pieces += piece;
        return;
    }
    const Pending done = std::move(request);
    pending.pop_front();
    deliver(done, done.piece_type, done.pieces);
    send_next_request();
}

void run_command(Command command) {
    if (command.offer) {
        offered = std::move(command.text);
        XSetSelectionOwner(display, atoms.primary, window, CurrentTime);
        XSetSelectionOwner(display, atoms.clipboard, window, CurrentTime);
        owns_primary = XGetSelectionOwner(display, atoms.primary) == window;
        owns_clipboard = XGetSelectionOwner(display, atoms.clipboard) == window;
        return;
    }
    Pending request;
    request.command = std::move(command);
    request.target = atoms.utf8_string;
    pending.push_back(std::move(request));
    if (pending.size() == 1) send_next_request();
}

void handle_event(XEvent& event) {
    switch (event.type) {
        case SelectionRequest:
            answer_request(event.xselectionrequest);
            break;
        case SelectionClear:
            if (event.xselectionclear.selection == atoms.primary) owns_primary = false;
            if (event.xselectionclear.selection == atoms.clipboard) owns_clipboard = false;
            break;
        case SelectionNotify:
            take_answer(event.xselection);
            break;
        case PropertyNotify:
            take_piece(event.xproperty);
            break;
        default:
            break;
    }
}

// An owner that never answers must not hold the later requests back.
void drop_stale_request() {
    if (pending.empty()) return;
    if (std::chrono::steady_clock::now() - pending.front().asked <
        std::chrono::milliseconds(kAnswerTimeoutMs)) {
        return;
    }
    pending.pop_front();
    send_next_request();
}

void clipboard_loop() {
    while (!stopping.load(std::memory_order_acquire)) {
        XFlush(display);
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake_fd, POLLIN, 0}};
        if (!XPending(display)) poll(fds, 2, pending.empty() ? -1 : 100);
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            if (read(wake_fd, &count, sizeof count) < 0) count = 0;
        }
        std::deque<Command> commands;
        {
            std::lock_guard lock(queue_mutex);
            commands.swap(queue);
        }
        for (Command& command : commands) run_command(std::move(command));
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            handle_event(event);
        }
        drop_stale_request();
    }
}

void hand_over(Command command) {
    if (wake_fd < 0) return;
    {
        std::lock_guard lock(queue_mutex);
        queue.push_back(std::move(command));
    }
    const uint64_t one = 1;
    if (write(wake_fd, &one, sizeof one) < 0) return;
}

}  // namespace

bool clipboard_start(const std::string& display_name) {
    if (display) return true;
    display = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
    if (!display) return false;
    const auto atom = [](const char* name) { return XInternAtom(display, name, False); };
    atoms = {XA_PRIMARY,          atom("CLIPBOARD"), atom("TARGETS"),
             atom("UTF8_STRING"), atom("TEXT"),      XA_STRING,
             atom("_KELDORA_SELECTION"), atom("INCR")};
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    if (window) XSelectInput(display, window, PropertyChangeMask);
    wake_fd = eventfd(0, EFD_CLOEXEC);
    if (!window || wake_fd < 0) return false;
    stopping.store(false, std::memory_order_relaxed);
    clipboard_thread = std::thread(clipboard_loop);
    return true;
}

void clipboard_stop() {
    if (!display) return;
    if (clipboard_thread.joinable()) {
        stopping.store(true, std::memory_order_release);
        const uint64_t one = 1;
        if (write(wake_fd, &one, sizeof one) < 0) {
            // The thread wakes within its poll anyway once a request is pending; nothing else.
        }
        clipboard_thread.join();
    }
    XCloseDisplay(display);
    display = nullptr;
    window = 0;
    close(wake_fd);
    wake_fd = -1;
    offered.clear();
    owns_primary = owns_clipboard = false;
    pending.clear();
    std::lock_guard lock(queue_mutex);
    queue.clear();
}

void clipboard_offer(const std::string& utf8) { hand_over({true, utf8, false, nullptr}); }

void clipboard_request(bool primary, void (*on_text)(const std::string& utf8)) {
    if (on_text) hand_over({false, {}, primary, on_text});
}
