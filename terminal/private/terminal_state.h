// State shared by the terminal front-end's files: the paint lock, the terminal size, the dialog.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "terminal/terminal.h"

// Guards the grids and every write to the terminal (refresh thread, dialog thread).
extern std::mutex paint_mutex;
// Set by the SIGWINCH handler; taken by the next paint, which then redraws in full.
extern std::atomic<bool> terminal_resized;
// Set by terminal_open once raw mode is on; cleared by terminal_restore (signal-safe).
extern std::atomic<bool> terminal_raw;

// Enters raw mode and the alternate screen; installs the restore hooks. Main thread.
bool tty_enter();
// Paints the visible page if the program printed since the last paint (auto display only).
// Key thread, for a short while after each key.
void terminal_follow_up();
// process_exit and atexit: terminal_restore, then the copy of the last page when asked for.
void terminal_exit();
// Writes all bytes to standard output. Under paint_mutex.
void terminal_write(const std::string& bytes);
// Composes the last page with the notices and the dialog and writes the difference.
// Under paint_mutex.
void paint_locked();

// The framed dialog drawn over the page while a message box waits; empty lines when none.
struct DialogBox {
    bool open = false;
    std::string caption;
    std::string text;     // lines separated by '\n'
    std::string buttons;  // the answer line
};
extern DialogBox dialog_box;  // under paint_mutex
// Set while a dialog waits for its answer; read by the key thread. Written by the dialog.
extern std::atomic<bool> dialog_waiting;
// The answer key the key thread hands to the dialog (0: none yet). Key thread writes, dialog
// takes.
extern std::atomic<int32_t> dialog_key;
// Draws the dialog over a grid.
void overlay_dialog(const DialogBox& box, TermGrid& grid);
// Makes the error dialog and the other message boxes use the terminal. Start-up.
void install_terminal_dialog();
