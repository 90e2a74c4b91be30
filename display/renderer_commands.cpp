// The hardware command queue: commands older than the frame run once, the frame's own draw on its layers.
#include <cmath>
#include <mutex>

#include "display/private/hardware_image.h"
#include "display/private/renderer_state.h"
#include "display/renderer.h"
#include "errors/errors.h"

namespace {
constexpr int32_t kDrawImage = 1, kFreeImage = 3;

generic_list* commands = nullptr;
std::mutex submit_mutex;
int32_t last_submitted = 0;  // guarded by submit_mutex
// Written once by the first submission; read by the window thread.
std::atomic<int32_t> first_command{0};
// Window thread only.
int32_t last_drawn_command = 0;
uint64_t first_drawn_sequence = 0;

// The link is written by the submitting thread and read by the window thread.
std::atomic_ref<int32_t> link_of(hardware_graphics_command* command) {
    return std::atomic_ref<int32_t>(command->next_command);
}

hardware_graphics_command* find_command(int32_t index) {
    return list_element<hardware_graphics_command>(commands, index);
}

// The first command not yet drawn, 0 when none; -1 after the alert when the anchor is lost.
int32_t next_undrawn(bool report) {
    if (last_drawn_command == 0) return first_command.load(std::memory_order_acquire);
    hardware_graphics_command* last = find_command(last_drawn_command);
    if (!last) {
        if (report) alert("Rendering: Last HGC is NULL!");
        return -1;
    }
    return link_of(last).load(std::memory_order_acquire);
}

void report_missing(uint64_t frame_sequence, int32_t index) {
    alert_number(static_cast<int64_t>(frame_sequence));
    alert_number(static_cast<int64_t>(first_drawn_sequence));
    alert_number(index);
    alert("Renderer: Command does not exist.");
}

// Frees, and drawings into hardware images, happen once per command. Drawing into a hardware
// image and the triangle and depth commands need the render targets of the graphics
// subsystem; until it provides them they are only marked done.
void run_once(hardware_graphics_command* command) {
    if (command->executed) return;
    command->executed = 1;
    if (command->disabled == 0 && command->kind == kFreeImage) free_hardware_img(command->source);
}

int32_t to_pixel(float value) {
    if (!(std::fabs(value) < 1.0e9f)) return 0;
    return static_cast<int32_t>(std::nearbyint(value));
}

void draw_on_layer(const hardware_graphics_command& command) {
    hardware_img* image = find_hardware_img(command.source);
    if (!image) return;
    const ImageRect source{to_pixel(command.src[0]), to_pixel(command.src[1]), to_pixel(command.src[2]),
                           to_pixel(command.src[3])};
    const ImageRect destination{to_pixel(command.dst[0]), to_pixel(command.dst[1]), to_pixel(command.dst[3]),
                                to_pixel(command.dst[4])};
    draw_image_on_window(image, source, destination, command.smooth != 0, command.blend != 0);
}

// The drawn command becomes the anchor of the walk; the one before it is no longer needed.
void advance_anchor(int32_t index, const hardware_graphics_command& command) {
    if (last_drawn_command == 0) first_drawn_sequence = command.sequence;
    if (last_drawn_command != 0) list_remove(commands, last_drawn_command);
    last_drawn_command = index;
}
}  // namespace

void hardware_commands_init() {
    list_free(commands);
    commands = list_new(sizeof(hardware_graphics_command), true);
    std::lock_guard lock(submit_mutex);
    last_submitted = 0;
    first_command.store(0, std::memory_order_relaxed);  // start-up: no window thread yet
    last_drawn_command = 0;
    first_drawn_sequence = 0;
}

int32_t submit_hardware_command(const hardware_graphics_command& command) {
    const int32_t index = list_add(commands);
    hardware_graphics_command* added = find_command(index);
    if (!added) return 0;
    *added = command;
    added->next_command = 0;
    added->executed = 0;
    std::lock_guard lock(submit_mutex);
    hardware_graphics_command* last = find_command(last_submitted);
    if (last) {
        link_of(last).store(index, std::memory_order_release);
    } else {
        first_command.store(index, std::memory_order_release);
    }
    last_submitted = index;
    return index;
}

bool hardware_commands_waiting() { return next_undrawn(false) > 0; }

bool hardware_commands_ever_submitted() { return first_command.load(std::memory_order_acquire) != 0; }

void run_old_commands(uint64_t frame_sequence) {
    for (int32_t index = next_undrawn(true); index > 0;) {
        hardware_graphics_command* command = find_command(index);
        if (!command) {
            report_missing(frame_sequence, index);
            return;
        }
        if (command->sequence >= frame_sequence) return;
        run_once(command);
        advance_anchor(index, *command);
        index = link_of(command).load(std::memory_order_acquire);
    }
}

void run_frame_commands(uint64_t frame_sequence, int32_t layer, bool first_position) {
    for (int32_t index = next_undrawn(false); index > 0;) {
        hardware_graphics_command* command = find_command(index);
        if (!command || command->sequence != frame_sequence) return;
        if (first_position) run_once(command);
        if (command->disabled == 0 && command->kind == kDrawImage && command->destination == layer) {
            draw_on_layer(*command);
        }
        index = link_of(command).load(std::memory_order_acquire);
    }
}
