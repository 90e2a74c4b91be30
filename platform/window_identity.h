// What a desktop needs to tell the program's window apart and match it to its menu entry.
#pragma once

// The window's class (res_name "keldora", res_class "Keldora", as the menu entry's
// StartupWMClass names it), its icon (_NET_WM_ICON, the menu entry's picture at 16, 32 and 48
// pixels) and its process (_NET_WM_PID). The title is left as it is. Window thread, once the
// window exists and before it is mapped.
void set_window_identity(void* x_display, unsigned long x_window);
