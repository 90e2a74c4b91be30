// The key side of the window's event hooks.
#pragma once

#include "platform/window_hooks.h"

// Fills in the sink's key callbacks: key_down and key_up, held_keys, Num Lock. Window thread.
void add_window_key_sink(WindowEventSink* sink);
