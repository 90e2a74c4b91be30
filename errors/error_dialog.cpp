// The error dialog shown at a statement's checkpoint: continue ("Yes") or stop ("No").
#include <cstdio>
#include <cstdlib>

#include "errors/errors.h"
#include "errors/private/process_end.h"
#include "host/control.h"

namespace {

// Formats into a buffer of exactly the text's length plus a terminator; null when the
// buffer cannot be had.
template <typename... Args>
char* format_exact(const char* format, Args... args) {
    // A null buffer of size 0 makes snprintf only measure; the length it returns leaves out the
    // terminator, hence the + 1 below.
    int length = std::snprintf(nullptr, 0, format, args...);
    if (length < 0) return nullptr;
    // The caller owns the result and releases it with std::free.
    char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
    if (!buffer) return nullptr;
    std::snprintf(buffer, static_cast<size_t>(length) + 1, format, args...);
    return buffer;
}

// Set once at start-up; called on the program thread.
ErrorDialogObserver dialog_observer = nullptr;

}  // namespace

// A null message becomes empty text rather than reaching the string as a null pointer.
std::string error_question(int32_t number, unsigned line, const char* message) {
    return "Error " + std::to_string(number) + " in line " + std::to_string(line) + ": " +
           (message ? message : "") + ". Continue (Y/N)?";
}

void set_error_dialog_observer(ErrorDialogObserver observer) { dialog_observer = observer; }

void error_dialog() {
    const int32_t number = pending_error;
    // Numbers 300 to 313 are critical: 299 and 314 still offer Yes and No, while 300 and 313 get a
    // lone OK button and then end the process.
    const bool continuable = number < 300 || number > 313;
    const bool in_include = error_include_line != 0;
    const unsigned line = static_cast<unsigned>(in_include ? error_include_line : error_line);
    const char* place = in_include ? (error_include_file ? error_include_file : "") : "main module";

    char* text = format_exact("Line: %u (in %s)\n%s%s", line, place, error_message(number),
                              continuable ? "\nContinue?" : "");
    char* caption = format_exact("%s%u", continuable ? "Unhandled Error #" : "Critical Error #",
                                 static_cast<unsigned>(number));
    // Without both texts nothing can be asked, so the process ends even for a continuable error.
    // Either pointer may be null here, which std::free accepts.
    if (!text || !caption) {
        std::free(text);
        std::free(caption);
        end_process(0);
    }
    const MessageBoxType type =
        continuable ? MessageBoxType::YesNoSystemModal : MessageBoxType::OkApplicationModal;
    MessageBoxAnswer answer = message_box(text, caption, type);
    std::free(text);
    std::free(caption);
    if (!continuable) end_process(0);
    // Told before a No is acted on, so stopping answers are reported too. Any answer other than No
    // counts as yes.
    if (dialog_observer) {
        dialog_observer(error_question(number, line, error_message(number)),
                        answer != MessageBoxAnswer::No);
    }
    if (answer == MessageBoxAnswer::No) {
        request_stop();
        halt_program_thread();
    }
    // Reached only when the program continues. Left set, the number would make later statements
    // that test pending_error return without doing their work.
    pending_error = 0;
}
