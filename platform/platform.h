// Platform layer: what the runtime needs from the operating system and the X11 desktop.
#pragma once

#include <cstdint>
#include <string>

// Milliseconds since the process started, from a monotonic wall clock. Any thread.
int64_t clock_ms();
// The wall clock's current second and the clock_ms() moment at which the wall clock entered it:
// earlier than the call, so before the process started (negative) when the process is young.
struct WallClockSecond {
    int64_t epoch_seconds = 0;  // seconds since the epoch
    int64_t started_at_ms = 0;  // clock_ms() at the second's first instant, rounded down
};
// One reading of the sub-second wall clock paired with the monotonic clock; false when the wall
// clock cannot be read. Never waits. Any thread.
bool read_wall_clock_second(WallClockSecond* second);
// Sleeps for ms milliseconds; 0 yields the processor. Any thread.
void sleep_ms(int32_t ms);
// Ends the process at once with the exit code, without running static destructors. Any thread.
[[noreturn]] void process_exit(int code);
// What runs when a connection to the X server breaks, on the first thread that notices; it must
// end the process. Every other thread that notices waits for that end. Set before any thread
// opens a connection; from then on SIGPIPE is ignored, so a write to a dead server fails and
// is reported as the loss.
using DisplayLostHandler = void (*)();
void set_display_lost_handler(DisplayLostHandler handler);
// Ends the process as a lost X connection does, from a thread that found the loss some other
// way: the first thread to report a loss runs the handler, every later one waits for the end.
[[noreturn]] void report_display_lost();
// Runs set_up, the window's creation and GL set-up, on the calling thread. Mesa's GLX reads
// replies that never came when the X server dies while it talks to it, and crashes: a crash
// of this thread inside set_up while the X server is gone ends the process as a lost display
// does. Any other crash stays the crash it is. Main thread, once.
void run_guarded_window_set_up(void (*set_up)());
// A step process_exit runs first, such as giving a terminal back its mode; the steps run in the
// order they were set (four at most, a repeat is ignored). Start-up only.
void set_exit_cleanup(void (*cleanup)());
// Routes SIGINT, SIGTERM and SIGHUP to on_signal, which runs in signal context and so may only
// do async-signal-safe work (store to a lock-free atomic). Start-up only.
void catch_termination_signals(void (*on_signal)(int signal));
// Full path of the running executable, empty when it cannot be read.
std::string executable_path();
// Makes path the current directory; false when the system refuses (the directory stays).
bool change_directory(const std::string& path);
// Deletes a file; false when it could not be deleted.
bool remove_file(const std::string& path);
// The program's name as it was started, without its folder: for messages.
std::string program_short_name();
// Writes the bytes to the standard error stream at once, unbuffered. Any thread.
void write_to_stderr(const std::string& text);
// Whether both standard input and standard output are a terminal.
bool standard_streams_are_terminal();
// Starts a detached thread with the default stack size and normal priority, named so that
// per-thread figures say which thread is which. Start-up.
void start_named_thread(void (*entry)(), const char* name);
// Sets the floating-point unit for the whole run: 64-bit mantissas, round to nearest, ties to
// even. Start-up, before any other thread starts (new threads inherit it where the system
// copies the creating thread's state; each thread entry calls it again to be sure).
void set_extended_precision();
// The X display the window will use: the "-display name" argument, else $DISPLAY, else "".
std::string x_display_name(int argc, char** argv);
// Whether an X connection to the named display opens. The first that does is kept open for
// the run (see x_display_check.cpp). Main thread, before the window exists.
bool x_display_reachable(const std::string& name);
// Whether the X server behind the connection kept by x_display_reachable has gone: its socket
// reports the server's end within wait_ms. Async-signal-safe. False without such a connection.
bool x_display_gone(int wait_ms);

enum class MessageBoxButtons { Ok, YesNo };
enum class MessageBoxModality { Application, System };
enum class MessageBoxAnswer { Ok, Yes, No, Failed };

// A real modal X11 dialog: caption as its title, the text, OK or Yes/No buttons, kept above
// other windows, answered by mouse or keyboard (Y, N, Enter; Escape and the close button only
// dismiss an OK box, a Yes/No box stays). With an owner window (or once one shows) it is
// centred over it, transient for it, and holds the keyboard while it is up. Blocks the
// calling thread.
MessageBoxAnswer native_message_box(const char* text, const char* caption, MessageBoxButtons buttons,
                                    MessageBoxModality modality);
// The X11 window that owns later dialogs (0: none). Written once by the window thread.
void set_message_box_owner(unsigned long x_window);

// Lock toggles and held modifier keys as the desktop reports them.
struct KeyboardState {
    bool scroll_lock_on = false, caps_lock_on = false, num_lock_on = false;
    bool scroll_lock_held = false;
    bool shift_left = false, shift_right = false;
    bool ctrl_left = false, ctrl_right = false;
    bool alt_left = false, alt_right = false;
};
// Reads the keyboard state through a private X connection of the calling thread; false when
// there is no display.
bool query_keyboard_state(KeyboardState* state);
// Whether the lock toggles may have changed since this thread last asked: the first call, and
// after the desktop reported a keyboard state change. Costs no round trip to the X server, so
// a poller can ask often and query only when it says yes. False when there is no display.
bool keyboard_locks_may_have_changed();
// Starts a thread of its own that calls on_change (on that thread) each time the X server
// reports a lock toggle change, and otherwise sleeps. Nothing happens without XKB. Start-up.
void start_lock_key_watch(void (*on_change)());

// The user's pictures folder as the desktop names it (XDG_PICTURES_DIR in user-dirs.dirs,
// $HOME expanded), when it exists; empty otherwise. Any thread.
std::string pictures_folder();
