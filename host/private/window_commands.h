// What the window does for itself: copy a selection, paste, screenshots.
#pragma once

#include "platform/window_hooks.h"

// A window key pressed (Print Screen, Shift+Insert, Ctrl+Shift+V). Window thread.
void run_window_command(WindowCommand command);
// Copies the cells of the selection just dragged out to PRIMARY and CLIPBOARD. Window thread.
void copy_selection();
