// Raw relative pointer movement: what the mouse did, even where the pointer cannot follow
// (at the edge of the screen), reported on the window thread.
#pragma once

// Receives each movement, in device units (right and down positive), never (0, 0).
using RawMotionSink = void (*)(int dx, int dy);

// Asks the X server for raw motion of every pointer (XInput2 XI_RawMotion on the root window,
// so also while the window is not in front) on the window's own connection; the sink then runs
// on the window thread as the toolkit reads its events. False when the server offers no
// XInput2; the caller then needs another source of movement. Window thread only, outside any
// event hook; once.
bool enable_raw_motion(void* x_display, RawMotionSink sink);

// Learns again which devices report positions rather than movements, when devices came or went
// since the last time. Window thread only, outside any event hook.
void refresh_raw_motion_devices();
