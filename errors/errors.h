// BASIC runtime errors: the pending error, messages, critical errors and the dialogs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// Error raised in the current statement, 0 when none. Written by runtime_error and the error
// dialog on the program thread only.
extern int32_t pending_error;

// Where the failing statement is; written by statement_checkpoint before the dialog.
extern int32_t error_line;
extern int32_t error_include_line;
extern const char* error_include_file;

// Reports a failure. Critical numbers show their box and end the process (any thread);
// others become pending_error (the first of a statement wins) and set checkpoint_needed.
void runtime_error(int32_t number);

// The message of an error number, "Unprintable error" for numbers without one.
const char* error_message(int32_t number);

// Shows the pending error with its line; returns only when the program is to continue.
// Program thread only, called by statement_checkpoint.
void error_dialog();

// The error dialog as one line of text: "Error N in line L: message. Continue (Y/N)?".
std::string error_question(int32_t number, unsigned line, const char* message);
// Told of each answered continuable error dialog: its question as a line and the answer. Set
// once at start-up (the transcript); called on the program thread.
using ErrorDialogObserver = void (*)(const std::string& question, bool yes);
void set_error_dialog_observer(ErrorDialogObserver observer);

enum class MessageBoxType { OkSystemModal, OkApplicationModal, YesNoSystemModal };

// The modal message box owned by the program's window. Any thread.
MessageBoxAnswer message_box(const char* text, const char* caption, MessageBoxType type);

// An "Alert" box with an OK button; the numeric form shows the number in decimal. Any thread.
void alert(const char* text);
void alert_number(int64_t number);

// Tests replace the native box; nullptr restores it.
using MessageBoxHandler = MessageBoxAnswer (*)(const char* text, const char* caption,
                                               MessageBoxType type);
void set_message_box_handler(MessageBoxHandler handler);

// Tests replace the process exit of critical errors; the hook must not return.
using ProcessExitHook = void (*)(int code);
void set_process_exit_hook(ProcessExitHook hook);

// Clears the pending error and the error location. Tests only.
void errors_reset_for_tests();
