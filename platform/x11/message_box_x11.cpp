// The message box: a modal dialog drawn with plain Xlib on a connection of its own.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/message_box_x11_layout.h"

namespace {

// Written by the window thread once its window exists; read by every dialog, on any thread.
std::atomic<unsigned long> message_box_owner{0};

// Tried in order: the 9x15 cell font with Unicode glyphs, the same in Latin-1, and the server's
// built-in "fixed" font, which every X server has.
constexpr const char* kFontNames[] = {"-misc-fixed-medium-r-normal--15-140-75-75-c-90-iso10646-1",
                                      "9x15", "fixed"};

constexpr unsigned long kFaceRgb = 0xF0F0F0, kTextRgb = 0x000000;
constexpr unsigned long kButtonRgb = 0xE1E1E1, kPressedRgb = 0xC4C4C4, kBorderRgb = 0x707070;

struct DialogColours {
    unsigned long face, text, button, pressed, border;
};

struct DialogAtoms {
    Atom wm_protocols, wm_delete_window, utf8_string, net_wm_name, net_wm_pid;
    Atom net_wm_window_type, net_wm_window_type_dialog;
    Atom net_wm_state, net_wm_state_above, net_wm_state_modal, message_text;
    Atom net_active_window;
};

struct Dialog {
    Display* display = nullptr;
    Window window = 0;
    XFontStruct* font = nullptr;
    GC gc = nullptr;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    MessageBoxModality modality = MessageBoxModality::Application;
    Window owner = 0;
    MessageBoxLayout layout;
    DialogColours colours{};
    DialogAtoms atoms{};
    int pressed_button = -1;
    bool focus_taken = false;
};

XFontStruct* load_font(Display* display) {
    for (const char* name : kFontNames) {
        if (XFontStruct* font = XLoadQueryFont(display, name)) return font;
    }
    return nullptr;
}

// The two-byte index of a code point in the font; what the font cannot index shows as "?".
XChar2b glyph_index(const XFontStruct* font, char32_t c) {
    const bool two_byte = font->min_byte1 != 0 || font->max_byte1 != 0;
    if (c > (two_byte ? 0xFFFFu : 0xFFu)) c = U'?';
    return XChar2b{static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c & 0xFF)};
}

int glyph_width(const XFontStruct* font, char32_t c) {
    XChar2b index = glyph_index(font, c);
    return XTextWidth16(const_cast<XFontStruct*>(font), &index, 1);
}

unsigned long colour(Display* display, unsigned long rgb, unsigned long fallback) {
    XColor colour{};
    colour.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
    colour.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
    colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
    const int screen = DefaultScreen(display);
    if (!XAllocColor(display, DefaultColormap(display, screen), &colour)) return fallback;
    return colour.pixel;
}

DialogColours allocate_colours(Display* display) {
    const int screen = DefaultScreen(display);
    const unsigned long white = WhitePixel(display, screen), black = BlackPixel(display, screen);
    return {colour(display, kFaceRgb, white), colour(display, kTextRgb, black),
            colour(display, kButtonRgb, white), colour(display, kPressedRgb, black),
            colour(display, kBorderRgb, black)};
}

DialogAtoms intern_atoms(Display* display) {
    const auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
    return {atom("WM_PROTOCOLS"),
            atom("WM_DELETE_WINDOW"),
            atom("UTF8_STRING"),
            atom("_NET_WM_NAME"),
            atom("_NET_WM_PID"),
            atom("_NET_WM_WINDOW_TYPE"),
            atom("_NET_WM_WINDOW_TYPE_DIALOG"),
            atom("_NET_WM_STATE"),
            atom("_NET_WM_STATE_ABOVE"),
            atom("_NET_WM_STATE_MODAL"),
            atom("_KELDORA_MESSAGE_TEXT"),
            atom("_NET_ACTIVE_WINDOW")};
}

void set_utf8_property(const Dialog& dialog, Atom property, const std::string& value) {
    XChangeProperty(dialog.display, dialog.window, property, dialog.atoms.utf8_string, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(value.data()),
                    static_cast<int>(value.size()));
}

void set_atom_property(const Dialog& dialog, Atom property, const std::vector<Atom>& values) {
    XChangeProperty(dialog.display, dialog.window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

// Fixed size and a position the window manager should keep, so the box looks as laid out.
void set_size_hints(const Dialog& dialog, int x, int y) {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return;
    // Centre gravity: a window manager that adds a title bar keeps the box's centre in place.
    hints->flags = USPosition | PPosition | PSize | PMinSize | PMaxSize | PWinGravity;
    hints->win_gravity = CenterGravity;
    hints->x = x;
    hints->y = y;
    hints->width = hints->min_width = hints->max_width = dialog.layout.width_px;
    hints->height = hints->min_height = hints->max_height = dialog.layout.height_px;
    XSetWMNormalHints(dialog.display, dialog.window, hints);
    XFree(hints);
}

void set_wm_hints(const Dialog& dialog) {
    XWMHints* hints = XAllocWMHints();
    if (hints) {
        hints->flags = InputHint | StateHint;
        hints->input = True;
        hints->initial_state = NormalState;
        XSetWMHints(dialog.display, dialog.window, hints);
        XFree(hints);
    }
    char name[] = "keldora", class_name[] = "KeldoraMessageBox";
    XClassHint class_hint{name, class_name};
    XSetClassHint(dialog.display, dialog.window, &class_hint);
}

// Title and text: WM_NAME in Latin-1 for old window managers, _NET_WM_NAME in UTF-8, and the
// text as drawn before wrapping, which end-to-end tests read back.
void set_texts(const Dialog& dialog, const char* text, const char* caption) {
    const std::u32string title = decode_utf8(caption);
    XStoreName(dialog.display, dialog.window, encode_latin1(title).c_str());
    set_utf8_property(dialog, dialog.atoms.net_wm_name, encode_utf8(title));
    set_utf8_property(dialog, dialog.atoms.message_text, encode_utf8(decode_utf8(text)));
}

// What a window manager needs to treat the window as a modal dialog kept in front of the rest
// (and of its owner, when there is one) and closed with WM_DELETE_WINDOW.
void set_dialog_state(Dialog* dialog) {
    const DialogAtoms& atoms = dialog->atoms;
    set_wm_hints(*dialog);
    XSetWMProtocols(dialog->display, dialog->window, &dialog->atoms.wm_delete_window, 1);
    set_atom_property(*dialog, atoms.net_wm_window_type, {atoms.net_wm_window_type_dialog});
    std::vector<Atom> state{atoms.net_wm_state_above};
    if (dialog->owner) {
        state.push_back(atoms.net_wm_state_modal);
        XSetTransientForHint(dialog->display, dialog->window, dialog->owner);
    }
    set_atom_property(*dialog, atoms.net_wm_state, state);
    const long pid = static_cast<long>(getpid());
    XChangeProperty(dialog->display, dialog->window, atoms.net_wm_pid, XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
}

void compute_layout(Dialog* dialog, const char* text) {
    const XFontStruct* font = dialog->font;
    const int screen = DefaultScreen(dialog->display);
    dialog->layout = layout_message_box(
        decode_utf8(text), dialog->buttons, FontMetrics{font->ascent, font->descent},
        [font](char32_t c) { return glyph_width(font, c); }, DisplayWidth(dialog->display, screen),
        DisplayHeight(dialog->display, screen));
}

struct ScreenPoint {
    int x = 0, y = 0;
};

// Centred on the owner's window when there is one, else on the screen; kept on the screen.
ScreenPoint dialog_position(const Dialog& dialog) {
    Display* display = dialog.display;
    const int screen = DefaultScreen(display);
    const int screen_width = DisplayWidth(display, screen);
    const int screen_height = DisplayHeight(display, screen);
    int area_x = 0, area_y = 0, area_width = screen_width, area_height = screen_height;
    XWindowAttributes owner{};
    Window child = 0;
    if (dialog.owner && XGetWindowAttributes(display, dialog.owner, &owner) &&
        owner.map_state == IsViewable &&
        XTranslateCoordinates(display, dialog.owner, RootWindow(display, screen), 0, 0, &area_x,
                              &area_y, &child)) {
        area_width = owner.width;
        area_height = owner.height;
    }
    const int width = dialog.layout.width_px, height = dialog.layout.height_px;
    ScreenPoint at{area_x + (area_width - width) / 2, area_y + (area_height - height) / 2};
    at.x = std::max(0, std::min(at.x, screen_width - width));
    at.y = std::max(0, std::min(at.y, screen_height - height));
    return at;
}

bool create_window(Dialog* dialog) {
    const int screen = DefaultScreen(dialog->display);
    const auto [x, y] = dialog_position(*dialog);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = dialog->colours.face;
    attributes.border_pixel = dialog->colours.border;
    attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                            StructureNotifyMask | VisibilityChangeMask | FocusChangeMask;
    dialog->window = XCreateWindow(dialog->display, RootWindow(dialog->display, screen), x, y,
                                   static_cast<unsigned>(dialog->layout.width_px),
                                   static_cast<unsigned>(dialog->layout.height_px), 1,
                                   CopyFromParent, InputOutput, CopyFromParent,
                                   CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    if (!dialog->window) return false;
    set_size_hints(*dialog, x, y);
    dialog->gc = XCreateGC(dialog->display, dialog->window, 0, nullptr);
    if (!dialog->gc) return false;
    XSetFont(dialog->display, dialog->gc, dialog->font->fid);
    return true;
}

void draw_text(const Dialog& dialog, int x, int baseline, std::u32string_view text) {
    std::vector<XChar2b> glyphs;
    glyphs.reserve(text.size());
    for (char32_t c : text) glyphs.push_back(glyph_index(dialog.font, c));
    XDrawString16(dialog.display, dialog.window, dialog.gc, x, baseline, glyphs.data(),
                  static_cast<int>(glyphs.size()));
}

// A button: a filled box with a border (two pixels wide for the default button) and its
// label centred.
void draw_button(const Dialog& dialog, int index) {
    const MessageBoxButton& button = dialog.layout.buttons[static_cast<size_t>(index)];
    const BoxRect& r = button.rect;
    const bool pressed = index == dialog.pressed_button;
    XSetForeground(dialog.display, dialog.gc,
                   pressed ? dialog.colours.pressed : dialog.colours.button);
    XFillRectangle(dialog.display, dialog.window, dialog.gc, r.x, r.y,
                   static_cast<unsigned>(r.width), static_cast<unsigned>(r.height));
    XSetForeground(dialog.display, dialog.gc, dialog.colours.border);
    const int border_px = index == 0 ? 2 : 1;
    for (int i = 0; i < border_px; ++i) {
        XDrawRectangle(dialog.display, dialog.window, dialog.gc, r.x + i, r.y + i,
                       static_cast<unsigned>(r.width - 1 - 2 * i),
                       static_cast<unsigned>(r.height - 1 - 2 * i));
    }
    const XFontStruct* font = dialog.font;
    const int label_width =
        text_width(button.label, [font](char32_t c) { return glyph_width(font, c); });
    const int text_height = dialog.font->ascent + dialog.font->descent;
    XSetForeground(dialog.display, dialog.gc, dialog.colours.text);
    draw_text(dialog, r.x + (r.width - label_width) / 2,
              r.y + (r.height - text_height) / 2 + dialog.font->ascent, button.label);
}

void draw(const Dialog& dialog) {
    XClearWindow(dialog.display, dialog.window);
    XSetForeground(dialog.display, dialog.gc, dialog.colours.text);
    const MessageBoxLayout& layout = dialog.layout;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        draw_text(dialog, layout.text_x_px,
                  layout.first_baseline_px + static_cast<int>(i) * layout.line_height_px,
                  layout.lines[i]);
    }
    for (size_t i = 0; i < layout.buttons.size(); ++i) draw_button(dialog, static_cast<int>(i));
    XFlush(dialog.display);
}

// Takes the keyboard once the window can have it: without a window manager nobody else
// gives it focus. Only a viewable window may take focus (anything else is a protocol error).
void take_focus(Dialog* dialog) {
    if (dialog->focus_taken) return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(dialog->display, dialog->window, &attributes)) return;
    if (attributes.map_state != IsViewable) return;
    XSetInputFocus(dialog->display, dialog->window, RevertToParent, CurrentTime);
    // A window manager may hand the focus back to the window it thinks active: it is asked to
    // activate the box, as an application asks for its own window (source 1). Without a
    // window manager nobody listens.
    XEvent activate{};
    activate.xclient.type = ClientMessage;
    activate.xclient.window = dialog->window;
    activate.xclient.message_type = dialog->atoms.net_active_window;
    activate.xclient.format = 32;
    activate.xclient.data.l[0] = 1;
    activate.xclient.data.l[1] = CurrentTime;
    activate.xclient.data.l[2] = static_cast<long>(dialog->owner);
    XSendEvent(dialog->display, DefaultRootWindow(dialog->display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &activate);
    dialog->focus_taken = true;
}

// The box is modal for its owner: a focus that moves to the owner or to no window at all (a
// window manager that activates the owner after the box, or drops the focus) comes back to
// the box, so the keys answer the box instead of piling up in the program's key buffer. A
// focus given to another program's window stays there.
void keep_focus_from_owner(Dialog* dialog, const XFocusChangeEvent& event) {
    if (!dialog->owner || event.mode != NotifyNormal || event.detail == NotifyInferior) return;
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(dialog->display, &focused, &revert);
    if (focused != dialog->owner && focused != None && focused != PointerRoot) return;
    dialog->focus_taken = false;
    take_focus(dialog);
}

// Escape and the close button dismiss an OK box as OK. A Yes/No box cannot be dismissed: only
// a choice answers it, since a dismissal taken as No would stop the program unasked.
std::optional<MessageBoxAnswer> dismissal(const Dialog& dialog) {
    if (dialog.buttons == MessageBoxButtons::YesNo) return std::nullopt;
    return MessageBoxAnswer::Ok;
}

std::optional<MessageBoxAnswer> key_answer(const Dialog& dialog, XKeyEvent* event) {
    const bool yes_no = dialog.buttons == MessageBoxButtons::YesNo;
    switch (XLookupKeysym(event, 0)) {
        case XK_y:
            return yes_no ? std::optional(MessageBoxAnswer::Yes) : std::nullopt;
        case XK_n:
            return yes_no ? std::optional(MessageBoxAnswer::No) : std::nullopt;
        case XK_Return:
        case XK_KP_Enter:
            return dialog.layout.buttons.front().answer;
        case XK_Escape:
            return dismissal(dialog);
        default:
            return std::nullopt;
    }
}

// A click answers when the button is released over the button it was pressed on.
std::optional<MessageBoxAnswer> button_release(Dialog* dialog, const XButtonEvent& event) {
    const int pressed = dialog->pressed_button;
    dialog->pressed_button = -1;
    if (pressed < 0) return std::nullopt;
    draw(*dialog);
    if (button_at(dialog->layout, event.x, event.y) != pressed) return std::nullopt;
    return dialog->layout.buttons[static_cast<size_t>(pressed)].answer;
}

// A system-modal box stays on top: it raises itself whenever something covers it.
void keep_on_top(const Dialog& dialog) {
    if (dialog.modality == MessageBoxModality::System) XRaiseWindow(dialog.display, dialog.window);
}

std::optional<MessageBoxAnswer> handle_event(Dialog* dialog, XEvent* event) {
    switch (event->type) {
        case Expose:
            if (event->xexpose.count == 0) draw(*dialog);
            keep_on_top(*dialog);
            break;
        case VisibilityNotify:
            if (event->xvisibility.state != VisibilityUnobscured) keep_on_top(*dialog);
            take_focus(dialog);
            break;
        case MapNotify:
            take_focus(dialog);
            break;
        case FocusOut:
            keep_focus_from_owner(dialog, event->xfocus);
            break;
        case MappingNotify:
            XRefreshKeyboardMapping(&event->xmapping);
            break;
        case KeyPress:
            return key_answer(*dialog, &event->xkey);
        case ButtonPress:
            if (event->xbutton.button != Button1) break;
            dialog->pressed_button = button_at(dialog->layout, event->xbutton.x, event->xbutton.y);
            if (dialog->pressed_button >= 0) draw(*dialog);
            break;
        case ButtonRelease:
            if (event->xbutton.button == Button1) return button_release(dialog, event->xbutton);
            break;
        case ClientMessage:
            if (event->xclient.message_type == dialog->atoms.wm_protocols &&
                static_cast<Atom>(event->xclient.data.l[0]) == dialog->atoms.wm_delete_window) {
                return dismissal(*dialog);
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

// How often a box opened before the program's window exists looks for it.
constexpr int kOwnerPollMs = 50;

void wait_for_events(Display* display, int timeout_ms) {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, timeout_ms);
}

// A box raised while the program's window was still being made joins it once it shows: it
// moves over it and becomes its transient, as if it had been opened there.
void adopt_owner_once_shown(Dialog* dialog) {
    if (dialog->owner) return;
    const Window owner = message_box_owner.load(std::memory_order_relaxed);
    XWindowAttributes attributes{};
    if (!owner || !XGetWindowAttributes(dialog->display, owner, &attributes) ||
        attributes.map_state != IsViewable) {
        return;
    }
    dialog->owner = owner;
    XSetTransientForHint(dialog->display, dialog->window, owner);
    const auto [x, y] = dialog_position(*dialog);
    set_size_hints(*dialog, x, y);
    XMoveWindow(dialog->display, dialog->window, x, y);
    XRaiseWindow(dialog->display, dialog->window);
    dialog->focus_taken = false;
    take_focus(dialog);
    XFlush(dialog->display);
}

void close_dialog(Dialog* dialog) {
    if (dialog->gc) XFreeGC(dialog->display, dialog->gc);
    if (dialog->window) XDestroyWindow(dialog->display, dialog->window);
    if (dialog->font) XFreeFont(dialog->display, dialog->font);
    XCloseDisplay(dialog->display);
}

MessageBoxAnswer run_dialog(Dialog* dialog, const char* text, const char* caption) {
    dialog->font = load_font(dialog->display);
    if (!dialog->font) return MessageBoxAnswer::Failed;
    dialog->colours = allocate_colours(dialog->display);
    dialog->atoms = intern_atoms(dialog->display);
    compute_layout(dialog, text);
    if (!create_window(dialog)) return MessageBoxAnswer::Failed;
    set_texts(*dialog, text, caption);
    set_dialog_state(dialog);
    XMapRaised(dialog->display, dialog->window);
    std::optional<MessageBoxAnswer> answer;
    while (!answer) {
        if (!XPending(dialog->display)) {
            adopt_owner_once_shown(dialog);
            wait_for_events(dialog->display, kOwnerPollMs);
            continue;
        }
        XEvent event;
        XNextEvent(dialog->display, &event);
        answer = handle_event(dialog, &event);
    }
    return *answer;
}

}  // namespace

MessageBoxAnswer native_message_box(const char* text, const char* caption,
                                    MessageBoxButtons buttons, MessageBoxModality modality) {
    Dialog dialog;
    dialog.display = XOpenDisplay(nullptr);
    if (!dialog.display) return MessageBoxAnswer::Failed;
    dialog.buttons = buttons;
    dialog.modality = modality;
    dialog.owner = message_box_owner.load(std::memory_order_relaxed);
    const MessageBoxAnswer answer = run_dialog(&dialog, text ? text : "", caption ? caption : "");
    close_dialog(&dialog);
    return answer;
}

void set_message_box_owner(unsigned long x_window) {
    message_box_owner.store(x_window, std::memory_order_relaxed);
}
