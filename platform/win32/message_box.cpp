// The system's own modal message box, owned by the program's window once it exists.
#include <windows.h>

#include <atomic>
#include <cstring>

#include "platform/platform.h"
#include "platform/win32/message_box.h"

namespace {
// Written once by the window thread when the window exists; read by any thread's dialog.
std::atomic<HWND> owner{nullptr};
// The thread whose box is open, 0 when none: written by that thread around the box, read by
// the window thread when the window appears.
std::atomic<DWORD> box_thread{0};

BOOL CALLBACK raise_dialog(HWND window, LPARAM) {
    char name[16];
    if (GetClassNameA(window, name, sizeof name) && std::strcmp(name, "#32770") == 0) {
        SetForegroundWindow(window);
        return FALSE;
    }
    return TRUE;
}
}  // namespace

void raise_open_message_box() {
    const DWORD thread = box_thread.load(std::memory_order_acquire);
    if (thread) EnumThreadWindows(thread, raise_dialog, 0);
}

void set_message_box_owner(unsigned long window) {
    owner.store(reinterpret_cast<HWND>(static_cast<uintptr_t>(window)), std::memory_order_release);
}

MessageBoxAnswer native_message_box(const char* text, const char* caption, MessageBoxButtons buttons,
                                    MessageBoxModality modality) {
    UINT type = buttons == MessageBoxButtons::YesNo ? MB_YESNO : MB_OK;
    // System modal: in front of every window until answered.
    type |= modality == MessageBoxModality::System ? MB_SYSTEMMODAL | MB_TOPMOST | MB_SETFOREGROUND
                                                   : MB_APPLMODAL;
    // The box runs on the calling thread, its owner on the window thread: sharing their input
    // state lets the box take the keyboard from the window, as one thread's box would.
    HWND window = owner.load(std::memory_order_acquire);
    const DWORD window_thread = window ? GetWindowThreadProcessId(window, nullptr) : 0;
    const DWORD this_thread = GetCurrentThreadId();
    const bool attached = window_thread && window_thread != this_thread &&
                          AttachThreadInput(this_thread, window_thread, TRUE);
    box_thread.store(this_thread, std::memory_order_release);
    int answer = MessageBoxA(window, text, caption, type);
    // A Yes/No box has no Cancel: Windows ignores Escape and greys the close button, but Wine
    // closes the box with IDCANCEL for them. The question stands until it is answered.
    while (buttons == MessageBoxButtons::YesNo && answer == IDCANCEL) {
        answer = MessageBoxA(window, text, caption, type);
    }
    box_thread.store(0, std::memory_order_release);
    if (attached) AttachThreadInput(this_thread, window_thread, FALSE);
    switch (answer) {
        case IDOK:
            return MessageBoxAnswer::Ok;
        case IDYES:
            return MessageBoxAnswer::Yes;
        case IDNO:
            return MessageBoxAnswer::No;
        default:
            return MessageBoxAnswer::Failed;
    }
}
