// runtime_error: critical errors end the process, others become the statement's pending error.
#include <cstdio>

#include "errors/errors.h"
#include "errors/private/process_end.h"
#include "host/control.h"

// Sorts a reported failure into one of two paths and holds the state the second one needs. A
// critical number shows its box and ends the process at once, even with another error pending. Any
// other number is kept in pending_error and checkpoint_needed is set, so its dialog comes later,
// at the statement's checkpoint.
int32_t pending_error = 0;
int32_t error_line = 0;
int32_t error_include_line = 0;
const char* error_include_file = nullptr;

namespace {

struct CriticalError {
    const char* caption;
    const char* text;
};

// Caption and text of a critical number; caption null when the number is not critical.
CriticalError critical_error(int32_t number, char* caption_buffer, size_t buffer_size) {
    switch (number) {
        case 11: return {"Critical Error", "Division by zero"};
        case 256: return {"Critical Error", "Out of stack space"};
        case 257: return {"Critical Error #1", "Out of memory"};
        case 259: return {"Critical Error", "Cannot find dynamic library file"};
        case 260:
        case 261: return {"Critical Error", "Sub/Function does not exist in dynamic library"};
        case 262: return {"Critical Error", "Function unavailable in ZENTA"};
        case 263: return {"Critical Error", "Paths/Filename illegal in ZENTA"};
        case 270: return {"Critical Error", "_GL command called outside of SUB _GL's scope"};
        case 271: return {"Critical Error", "END/SYSTEM called within SUB _GL's scope"};
        default: break;
    }
    // The caption number is the error number less 500: 502 gives "Critical Error #2" and 518 gives
    // "Critical Error #18", 19 bytes with the terminator.
    if (number >= 502 && number <= 518) {
        std::snprintf(caption_buffer, buffer_size, "Critical Error #%d", number - 500);
        // This caption points into the caller's buffer, which must outlive its use.
        return {caption_buffer, "Out of memory"};
    }
    return {nullptr, nullptr};
}

}  // namespace

void runtime_error(int32_t number) {
    char caption_buffer[32];
    CriticalError critical = critical_error(number, caption_buffer, sizeof caption_buffer);
    if (critical.caption) {
        message_box(critical.text, critical.caption, MessageBoxType::OkSystemModal);
        end_process(0);
    }
    if (pending_error != 0) return;
    // 0 stands for no error, so storing it would lose the failure; 0 and negative numbers become
    // 5.
    if (number <= 0) number = 5;
    pending_error = number;
    // Stored after pending_error and with release order, so a thread that sees the flag through an
    // acquire load also sees the number.
    checkpoint_needed.store(1, std::memory_order_release);
}

void errors_reset_for_tests() {
    pending_error = 0;
    error_line = 0;
    error_include_line = 0;
    error_include_file = nullptr;
}
