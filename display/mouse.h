// Mouse intake and the mouse queue, the mouse device values, and the functions programs read
// the mouse with.
//
// Threads: the intake (the callbacks and the raw-movement hook) runs on the window thread and
// is the only writer of the queue and the device values. The program-side functions run on the
// program thread and never wait for the intake: each message is published whole, so a reader
// sees either the complete message or none of it.
#pragma once

#include <atomic>
#include <cstdint>

// Button bits of mouse_message::buttons.
inline constexpr uint32_t kMouseLeft = 1u << 0;
inline constexpr uint32_t kMouseMiddle = 1u << 1;
inline constexpr uint32_t kMouseRight = 1u << 2;
inline constexpr uint32_t kMouseWheelUp = 1u << 3;
inline constexpr uint32_t kMouseWheelDown = 1u << 4;

inline constexpr int32_t kMouseQueueSlots = 65536;
inline constexpr int32_t kMouseQueueLastIndex = kMouseQueueSlots - 1;

// One message of the mouse queue, as a reader receives it.
struct mouse_message {
    int16_t x = 0, y = 0;            // pointer position in window client pixels, as reported
    uint32_t buttons = 0;            // kMouseLeft .. kMouseWheelDown
    int16_t move_x = 0, move_y = 0;  // relative movement carried by this message, mostly 0
    int16_t frame_x = 0, frame_y = 0;  // the position in frame pixels through the window's view
};

// A change of button bits applied to a copy of the newest message's buttons.
struct ButtonChange {
    uint32_t set = 0, clear = 0;
};

// ---- Start-up and tests ----------------------------------------------------------------------
// Makes the mouse queue (one element of a generic list, 65,536 zeroed messages) and remembers its
// list number; clears the device values and the program's read position. Start-up before the
// window exists, and tests while no intake runs.
void mouse_init();
// The mouse queue's number in the list of mouse queues (0 before mouse_init).
int32_t mouse_queue_number();

// ---- Intake: window thread only --------------------------------------------------------------
// Once the shutdown sequence has begun nobody reads the queue, and the callbacks change nothing.
// freeglut mouse callback: button 0 left, 1 middle, 2 right; state 0 pressed, 1 released.
// Other buttons are ignored.
void mouse_button_callback(int button, int state, int x, int y);
// Whether the program has read the mouse (stepped its messages or asked for its position,
// buttons or wheel). Any thread.
bool mouse_read_by_program();
// freeglut wheel callback: direction above 0 presses and releases wheel up (two messages), below
// 0 wheel down, 0 nothing.
void mouse_wheel_callback(int wheel, int direction, int x, int y);
// freeglut motion and passive-motion callbacks: two messages at the new position.
void mouse_motion_callback(int x, int y);
// Raw relative movement (non-zero): a message with the newest position and buttons carrying
// (dx, dy), then one without movement.
void mouse_raw_motion(int dx, int dy);
// Without a raw-movement source the intake makes the movement from the differences between
// successive pointer positions.
void mouse_use_position_differences(bool on);
// Appends one message: position, movement and a change of the newest message's buttons. Drops
// the oldest message when the queue is full. Positions and movements beyond 16 bits saturate.
void mouse_append(int32_t x, int32_t y, int32_t move_x, int32_t move_y, ButtonChange change);
// What the intake has appended so far (0 after mouse_init). Any thread.
uint64_t mouse_messages_appended();
// The queue's oldest and newest indexes. Any thread.
int32_t mouse_queue_oldest();
int32_t mouse_queue_newest();

// ---- Device values for the game-controller tables (written by the intake) --------------------
// The mouse as an input device: buttons 0-2 (1 held), axes 0 and 1 (the position scaled to
// -1.0 .. +1.0 across the frame) and three wheels (the third is the scroll wheel; the first two
// are kept for relative movement). Written by the intake on the window thread; read by the
// controller functions on the program thread.
struct MouseDevice {
    std::atomic<int32_t> buttons[3];
    std::atomic<float> axes[2];
    std::atomic<float> wheels[3];
};
extern MouseDevice mouse_device;
// A position scaled to -1.0 .. +1.0 across extent pixels, clamped to 0 .. extent - 1 first;
// 0.0 when the extent is under 2.
float mouse_axis_value(int32_t position, int32_t extent);

// ---- Program-side functions: the translated code's contract ----------------------------------
// A program steps through the queue message by message with mouse_next_message and reads the
// message it stepped to with the other functions; before the first step it reads a message at
// (0, 0) with no buttons. Messages are never lost to a slow reader except when 65,535 newer ones
// arrived since: the reader then goes on with the oldest one still kept. All of them: program
// thread only.
//
// Steps to the next unread message: -1 when there was one, 0 when the queue holds none.
int32_t mouse_next_message();
// The current message's position in the screen's own units: the text column and row (1-based)
// on a text screen, the pixel (0-based) on a graphics screen; clamped to the screen.
int32_t mouse_x();
int32_t mouse_y();
// Button 1 left, 2 right, 3 middle: -1 while it is down in the current message, else 0. Any
// other number is error 5 and gives 0.
int32_t mouse_button(int32_t button);
// The wheel steps of the current message: -1 a notch up (away from the user), +1 a notch down.
int32_t mouse_wheel();
// The relative movement carried by the current message (raw device units, right and down > 0).
int32_t mouse_move_x();
int32_t mouse_move_y();
// The current message itself.
mouse_message mouse_current_message();
