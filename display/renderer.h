// OpenGL renderer and window policy: the freeglut callbacks, hardware images and display settings.
#pragma once

#include <atomic>
#include <cstdint>

// Drawing positions (1 first, 0 = not drawn) of, in this order, the software page, the hardware
// layer, a fourth layer that is never drawn, and the second hardware layer. Written by the
// display-order statements on the program thread; read by the renderer and the frame producer.
extern std::atomic<int32_t> layer_order[4];
inline constexpr int kSoftwareLayer = 0, kHardwareLayer = 1, kFourthLayer = 2, kHardwareLayer2 = 3;

// Start-up (before the window exists) and tests: every renderer value back to its initial
// value, the GL state cache invalid, empty hardware-image and command lists. No GL calls.
void renderer_init();

// freeglut callbacks, registered by start-up; window thread only.
void renderer_display();               // draws the newest ready frame when something changed
// Asks for a redisplay about refresh_rate times a second; for windows without a refresh thread
// (the program's own window draws when a frame arrives).
void renderer_timer(int value);
void renderer_reshape(int width, int height);  // records the new client size
// The window system lost the window's pixels (uncovered, mapped, restored): the next display
// call draws the frame on show again, without a new upload. Any thread.
void renderer_window_exposed();

// A hardware image from width x height 0xAARRGGBB pixels; returns its handle, 0 when the size
// or pixels are unusable. Flag bit 0 defers the upload to the first use: with bit 1 the pixels
// are copied, without it the image takes over the std::malloc'ed buffer. Without bit 0 the
// texture is made at once, which needs the GL and therefore the window thread.
int32_t create_hardware_img(int32_t width, int32_t height, uint32_t* pixels, int32_t flags);
// Deletes a hardware image and its GL objects; an unknown handle shows an alert. Window thread.
void free_hardware_img(int32_t handle);

// A queued drawing request for hardware images, linked in submission order.
struct hardware_graphics_command {
    uint64_t sequence;      // the frame it belongs to; older commands run before that frame
    int32_t next_command;   // list number of the next command, 0 = end
    int32_t kind;           // 1 draw image, 3 free image, 4/5 map a 2D/3D triangle, 6 clear depth
    int32_t disabled;       // must be 0 for the command to run
    int32_t source;         // hardware image handle
    int32_t destination;    // hardware image handle, 0 the hardware layer, -1 the second one
    float src[6];           // x1, y1, x2, y2, x3, y3
    float dst[9];           // x1, y1, z1, x2, y2, z2, x3, y3, z3
    int32_t smooth, cull_mode, depth_mode, blend;
    int32_t executed;
};
// Appends a copy of the command to the queue; returns its number, 0 when the list cannot grow.
// Any thread (one submitter at a time is serialised by a mutex).
int32_t submit_hardware_command(const hardware_graphics_command& command);

// Refresh-rate setting: kind 2 sets the redraw rate (at least 1.0, at most 200.0 per second),
// kind 1 leaves it; any other kind or a lower rate is error 5. Program thread.
void set_refresh_rate(double rate, int32_t kind);
double refresh_rate_now();

// Display order: argument i names the layer drawn at position i (1 software page, 2 hardware
// layer, 3 second hardware layer, 4 fourth layer, 0 none). Repeated or unknown layers: error 5.
// Program thread.
void set_display_order(int32_t first, int32_t second, int32_t third, int32_t fourth);
enum class DisplayOrderPreset { FourthBehind, FourthOnTop, FourthOnly };
void set_display_order_preset(DisplayOrderPreset preset);

// Resize setting: switch 1 lets the window keep a size the user gives it, switch 2 snaps it back
// to the frame; mode 1 stretches a windowed frame to the window, 2 also smooths it. Program thread.
void set_resize(int32_t on_switch, int32_t mode);
// Resize query: -1 once after each reshape while the window is not snapped, else 0.
int32_t resize_query();
int32_t resize_width();   // client size reported by the last reshape
int32_t resize_height();
