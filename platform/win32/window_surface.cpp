// What the renderer may do past GL on Windows: nothing. Changed pixels are drawn and swapped
// as a whole frame (there is no direct put of pixels nor a copy of part of the back buffer),
// and a window with no window manager to place it does not exist here.
#include "platform/present_part.h"
#include "platform/window_placement.h"

bool window_part_presentable() { return false; }
void present_window_part(int32_t, int32_t, int32_t, int32_t, int32_t) {}
bool window_takes_frame_pixels() { return false; }
void put_frame_pixels(const uint32_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                      int32_t, int32_t) {}

void place_window_without_manager(void*, unsigned long, int, int) {}
bool window_manager_running(void*) { return true; }
