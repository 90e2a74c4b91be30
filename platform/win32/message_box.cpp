// The system's own modal message box, owned by the program's window once it exists.
#include <windows.h>

#include <atomic>

#include "platform/platform.h"

namespace {
// Written once by the window thread when the window exists; read by any thread's dialog.
std::atomic<HWND> owner{nullptr};
}  // namespace

void set_message_box_owner(unsigned long window) {
    owner.store(reinterpret_cast<HWND>(static_cast<uintptr_t>(window)), std::memory_order_release);
}

MessageBoxAnswer native_message_box(const char* text, const char* caption, MessageBoxButtons buttons,
                                    MessageBoxModality modality) {
    UINT type = buttons == MessageBoxButtons::YesNo ? MB_YESNO : MB_OK;
    // System modal: in front of every window until answered.
    type |= modality == MessageBoxModality::System ? MB_SYSTEMMODAL | MB_TOPMOST | MB_SETFOREGROUND
                                                   : MB_APPLMODAL;
    switch (MessageBoxA(owner.load(std::memory_order_acquire), text, caption, type)) {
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
