// Where a new window goes when no window manager places it.
#pragma once

// Centres the window on its screen when no window manager runs (freeglut would leave it at
// (-1, -1), one pixel off the screen); with a window manager its placement stands. Window
// thread, right after the window is created, on freeglut's connection.
void place_window_without_manager(void* x_display, unsigned long window, int width, int height);

// True when a window manager has announced itself on the display's root window (EWMH check
// window). Any thread, on its own connection.
bool window_manager_running(void* x_display);
