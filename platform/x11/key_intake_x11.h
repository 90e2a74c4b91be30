// The window's keyboard read straight from X: every key event, in order, as runtime key codes.
#pragma once

#include <X11/Xlib.h>

struct WindowEventSink;

// Takes the window's key events away from freeglut and hands them to the sink, and resyncs the
// held keys whenever the window gets the focus. Window thread, once, after the window exists;
// false when the key map cannot be read (freeglut's key callbacks then stay in charge).
bool install_key_intake(Display* display, Window window, const WindowEventSink& sink);
