// Keyboard intake: key codes, held keys, the BIOS key buffer, key events, port scan codes.
//
// Threads: the handlers (on_char_key, on_special_key, key_down, key_up, held_keys_add,
// held_keys_remove, set_lock_state, update_shift_flags) run on the window thread and, for the
// lock-key synchronisation, on the refresh thread; they serialise among themselves. The readers
// (read_key, take_queued_key, next_key_event[_with_flag], next_scan_code, is_key_held,
// clear_key_buffers) run on the program thread and never wait for the handlers, except that a
// read of key_queue takes the handlers' lock for as long as it moves text from the key feed.
#pragma once

#include <atomic>
#include <cstdint>

struct string_desc;

// Key codes. 1-255 are characters as delivered, scan code x 256 an extended key.
inline constexpr int32_t kKeyPause = 100019;
inline constexpr int32_t kKeyBreakWithCtrl = 100296;  // Break when a Ctrl key is held
inline constexpr int32_t kKeypadDigit0 = 100256;      // keypad 0-9 with Num Lock on: +0 .. +9
inline constexpr int32_t kKeypadPoint = 100266;       // then ".", "/", "*", "-", "+", Enter
inline constexpr int32_t kKeypadEnter = 100271;
inline constexpr int32_t kNumLockState = 100300;   // a state held like a key
inline constexpr int32_t kCapsLockState = 100301;  // a state held like a key
inline constexpr int32_t kKeyScrollLock = 100302;  // the key; Break when a Ctrl key is held
inline constexpr int32_t kKeyShiftRight = 100303;
inline constexpr int32_t kKeyShiftLeft = 100304;
inline constexpr int32_t kKeyCtrlRight = 100305;
inline constexpr int32_t kKeyCtrlLeft = 100306;
inline constexpr int32_t kKeyAltRight = 100307;
inline constexpr int32_t kKeyAltLeft = 100308;
inline constexpr int32_t kKeySysReq = 100317;
inline constexpr int32_t kKeyBreak = 100318;
inline constexpr int32_t kKeypadIns = 200000;  // keypad with Num Lock off: Ins, End, Down,
inline constexpr int32_t kKeypadDel = 200010;  // PgDn, Left, centre, Right, Home, Up, PgUp, Del
inline constexpr int32_t kScrollLockState = 200011;  // a state held like a key
inline constexpr int32_t kInsertState = 200012;      // a state held like a key
inline constexpr int32_t kKeyCodeZero = 200013;      // stands for key code 0 inside the handlers

// freeglut's modifier bits as glutGetModifiers() reports them.
inline constexpr int32_t kGlutShift = 1, kGlutCtrl = 2, kGlutAlt = 4;
using ModifierSource = int32_t (*)();

// Set by every key press on the window thread; read and cleared by SLEEP on the program thread.
extern std::atomic<int32_t> key_pressed;

// Empty held keys, buffers and queues, key_table defaults, cleared flags. Start-up and tests,
// while no handler runs.
void keyboard_init();
// Where on_char_key reads the freeglut modifier state; the host installs glutGetModifiers.
// nullptr means no modifier is active.
void set_modifier_source(ModifierSource source);

// freeglut keyboard and keyboard-up callbacks (code 0-255), special and special-up callbacks.
void on_char_key(int32_t code, bool down);
void on_special_key(int32_t glut_key, bool down);
// The key handlers; also the window hook's Pause (100019) and Break (100318) and the lock sync.
void key_down(int32_t code);
void key_up(int32_t code);
// Enters or removes a state code (such as 200011) without a key event. Lock sync.
void held_keys_add(int32_t code);
void held_keys_remove(int32_t code);
// Brings a lock state (Caps Lock 100301, Num Lock 100300) in line with the desktop's toggle:
// key_down or key_up of the code when it differs, then the shift bytes. Lock sync, keypad keys.
void set_lock_state(int32_t code, bool on);
// Rewrites the BIOS shift-state bytes 0x417, 0x418 and 0x496 from the held keys.
void update_shift_flags();

// INKEY$: a new temporary of length 0, 1 (a character) or 2 (character 0 and a scan code).
string_desc* read_key();
// Takes the oldest key_queue slot: character | scan code << 8, or -1 when the queue is empty.
int32_t take_queued_key();
// True when key_queue holds no key. Any thread.
bool key_queue_empty();
// Called on the program thread each time a read finds key_queue empty (after the key feed had
// its turn): the program waits for a key. Set once at start-up (the transcript, the plain
// front-end).
using KeyWaitObserver = void (*)();
void set_key_wait_observer(KeyWaitObserver observer);
// The oldest key event (a press as its code, a release negated), 0 when there is none.
int32_t next_key_event();
// The same, with the event's keypad flag (1 for a keypad key) in *keypad.
int32_t next_key_event_with_flag(int32_t* keypad);
// The oldest keyboard-port byte (make or break code), -1 when there is none.
int32_t next_scan_code();
// 1 when the key (or its keypad twin) is held, else 0.
int32_t is_key_held(int32_t code);
// passed: which = 1 key_queue, 2 key events, 3 scan codes; not passed: all three. Error 5
// for another selector.
void clear_key_buffers(int32_t which, int32_t passed);
