// The message box seam, the "Alert" boxes and the process end used by the error paths.
#include <cinttypes>
#include <cstdio>

#include "errors/errors.h"
#include "errors/private/process_end.h"
#include "platform/platform.h"

namespace {
// Puts one switchable layer between the error paths and the platform's message box and process
// exit. The alerts go through message_box, which asks an installed handler first and otherwise
// splits the box type into buttons and modality for the native call. end_process consults its own
// hook in the same way.
MessageBoxHandler box_handler = nullptr;
ProcessExitHook exit_hook = nullptr;
}  // namespace

void set_message_box_handler(MessageBoxHandler handler) { box_handler = handler; }
void set_process_exit_hook(ProcessExitHook hook) { exit_hook = hook; }

MessageBoxAnswer message_box(const char* text, const char* caption, MessageBoxType type) {
    if (box_handler) return box_handler(text, caption, type);
    switch (type) {
        case MessageBoxType::OkSystemModal:
            return native_message_box(text, caption, MessageBoxButtons::Ok, MessageBoxModality::System);
        case MessageBoxType::OkApplicationModal:
            return native_message_box(text, caption, MessageBoxButtons::Ok,
                                      MessageBoxModality::Application);
        case MessageBoxType::YesNoSystemModal:
            return native_message_box(text, caption, MessageBoxButtons::YesNo,
                                      MessageBoxModality::System);
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above.
    return MessageBoxAnswer::Failed;
}

void alert(const char* text) { message_box(text, "Alert", MessageBoxType::OkApplicationModal); }

void alert_number(int64_t number) {
    // The longest value, the int64_t minimum, takes 20 characters with its sign, plus a
    // terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64, number);
    alert(text);
}

void end_process(int code) {
    if (exit_hook) exit_hook(code);
    process_exit(code);
}
