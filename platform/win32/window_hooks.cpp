// The window procedure under freeglut's: the close request as a flag, Pause and Break (which
// freeglut drops), raw relative mouse movement, redraw requests from other threads and the
// system's own exposures. Everything else goes on to freeglut's procedure.
#include <windows.h>

#include <GL/freeglut.h>

#include <atomic>

#include "platform/expose_hook.h"
#include "platform/platform.h"
#include "platform/raw_motion.h"
#include "platform/window_hooks.h"
#include "platform/win32/message_box.h"

namespace {

constexpr UINT kRedrawMessage = WM_APP + 23;

// Window thread only, except hooked_window (written once there, read by any thread).
WindowEventSink event_sink{};
WNDPROC freeglut_procedure = nullptr;
std::atomic<HWND> hooked_window{nullptr};
void (*exposed_hook)() = nullptr;
RawMotionSink raw_sink = nullptr;

bool held(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

void report_key(int code, bool down) {
    if (event_sink.key_changed) event_sink.key_changed(code, down);
}

// Pause alone is Pause (100019); with Ctrl, Pause and Scroll Lock are Break (100318), which
// Windows itself reports as VK_CANCEL. Scroll Lock alone is its own key (100302). True when
// the key was one of them.
bool control_key(WPARAM virtual_key, bool down) {
    switch (virtual_key) {
        case VK_CANCEL:
            report_key(100318, down);
            return true;
        case VK_PAUSE:
            report_key(held(VK_CONTROL) ? 100318 : 100019, down);
            return true;
        case VK_SCROLL:
            report_key(held(VK_CONTROL) ? 100318 : 100302, down);
            return true;
        default:
            return false;
    }
}

// The keypad's own codes, which freeglut folds into the digits and the cursor keys: with Num
// Lock on the digits and "." are 100256-100266; "/", "*", "-", "+" and Enter are
// 100267-100271 either way; with Num Lock off (or Shift) the cursor keys the keypad gives
// are 200000-200010. The main block's cursor keys carry the extended flag, the keypad's not.
// 0 for any other key.
int keypad_code(WPARAM virtual_key, bool extended) {
    if (virtual_key >= VK_NUMPAD0 && virtual_key <= VK_NUMPAD9) {
        return 100256 + static_cast<int>(virtual_key - VK_NUMPAD0);
    }
    switch (virtual_key) {
        case VK_DECIMAL: return 100266;
        case VK_DIVIDE: return 100267;
        case VK_MULTIPLY: return 100268;
        case VK_SUBTRACT: return 100269;
        case VK_ADD: return 100270;
        case VK_RETURN: return extended ? 100271 : 0;
        default: break;
    }
    if (extended) return 0;
    switch (virtual_key) {
        case VK_INSERT: return 200000;
        case VK_END: return 200001;
        case VK_DOWN: return 200002;
        case VK_NEXT: return 200003;
        case VK_LEFT: return 200004;
        case VK_CLEAR: return 200005;
        case VK_RIGHT: return 200006;
        case VK_HOME: return 200007;
        case VK_UP: return 200008;
        case VK_PRIOR: return 200009;
        case VK_DELETE: return 200010;
        default: return 0;
    }
}

// A keypad key goes to the runtime with its own code; the character that TranslateMessage
// has already queued for it must not reach freeglut as well.
bool keypad_key(HWND window, WPARAM virtual_key, LPARAM l, bool down) {
    int code = keypad_code(virtual_key, (l & (1 << 24)) != 0);
    if (!code) return false;
    // With Num Lock on, Shift makes Windows report a keypad digit as its cursor key; the
    // runtime wants the digit, whose Shift column gives the cursor key itself.
    if (code >= 200000 && code <= 200010 && (GetKeyState(VK_NUMLOCK) & 1)) {
        code = code == 200010 ? 100266 : 100256 + (code - 200000);
    }
    report_key(code, down);
    MSG queued;
    while (PeekMessageA(&queued, window, WM_CHAR, WM_CHAR, PM_REMOVE)) {
    }
    while (PeekMessageA(&queued, window, WM_SYSCHAR, WM_SYSCHAR, PM_REMOVE)) {
    }
    return true;
}

// Keys the window keeps for itself: Print Screen (Windows reports only its release) takes a
// screenshot, Shift+Insert pastes the clipboard. True when the key was one of them.
bool window_key(WPARAM virtual_key, bool down, bool repeat) {
    if (!event_sink.window_command) return false;
    if (virtual_key == VK_SNAPSHOT && !held(VK_MENU)) {
        if (!down) event_sink.window_command(WindowCommand::Screenshot);
        return true;
    }
    if (virtual_key == VK_INSERT && held(VK_SHIFT) && !held(VK_CONTROL) && !held(VK_MENU)) {
        if (down && !repeat) event_sink.window_command(WindowCommand::PasteClipboard);
        return true;
    }
    return false;
}

void raw_input(LPARAM handle) {
    RAWINPUT input{};
    UINT size = sizeof input;
    if (GetRawInputData(reinterpret_cast<HRAWINPUT>(handle), RID_INPUT, &input, &size,
                        sizeof(RAWINPUTHEADER)) == static_cast<UINT>(-1)) {
        return;
    }
    if (input.header.dwType != RIM_TYPEMOUSE) return;
    const RAWMOUSE& mouse = input.data.mouse;
    // Tablets and remote desktops report positions; only relative movement is passed on.
    if (mouse.usFlags & MOUSE_MOVE_ABSOLUTE) return;
    if ((mouse.lLastX || mouse.lLastY) && raw_sink) raw_sink(mouse.lLastX, mouse.lLastY);
}

LRESULT CALLBACK runtime_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_CLOSE:
            // Neither destroyed nor the loop left: the refresh thread ends the program.
            if (event_sink.close_requested) event_sink.close_requested();
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
            if (control_key(w, down)) return 0;
            if (window_key(w, down, (l & (1 << 30)) != 0)) return 0;
            if (keypad_key(window, w, l, down)) return 0;
            break;
        }
        case WM_SYSCOMMAND:
            // Alt or F10 alone would open the system menu and swallow the next key.
            if ((w & 0xFFF0) == SC_KEYMENU) return 0;
            break;
        case WM_INPUT:
            raw_input(l);
            break;
        case WM_PAINT:
            if (exposed_hook) exposed_hook();
            break;
        case kRedrawMessage:
            glutPostRedisplay();
            return 0;
        default:
            break;
    }
    return CallWindowProcA(freeglut_procedure, window, message, w, l);
}

}  // namespace

void install_window_event_hooks(void* /*display*/, unsigned long window, const WindowEventSink& sink) {
    event_sink = sink;
    HWND handle = reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
    freeglut_procedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(runtime_procedure)));
}

void* attach_native_window(const WindowEventSink& sink, void (*exposed)(), int, int) {
    // freeglut makes the new window's context current: its window comes from the context's DC.
    HWND window = WindowFromDC(wglGetCurrentDC());
    const auto id = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window));
    set_message_box_owner(id);
    exposed_hook = exposed;
    install_window_event_hooks(nullptr, id, sink);
    set_redraw_window(id);
    raise_open_message_box();
    return window;
}

void request_window_redraw() {
    HWND window = hooked_window.load(std::memory_order_acquire);
    if (window) PostMessageA(window, kRedrawMessage, 0, 0);
}

void set_redraw_window(unsigned long window) {
    hooked_window.store(reinterpret_cast<HWND>(static_cast<uintptr_t>(window)),
                        std::memory_order_release);
}

void install_expose_hook(void*, unsigned long, void (*exposed)()) { exposed_hook = exposed; }

bool enable_raw_motion(void* window, RawMotionSink sink) {
    raw_sink = sink;
    RAWINPUTDEVICE mouse{};
    mouse.usUsagePage = 0x01;  // generic desktop controls
    mouse.usUsage = 0x02;      // mouse
    mouse.dwFlags = RIDEV_INPUTSINK;  // also while the window is not in front
    mouse.hwndTarget = static_cast<HWND>(window);
    return RegisterRawInputDevices(&mouse, 1, sizeof mouse) != 0;
}

void refresh_raw_motion_devices() {}
