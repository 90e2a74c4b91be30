// The freeglut window as an X window: its connection and id come from the current GL context.
#include <GL/glx.h>

#include "platform/clipboard.h"
#include "platform/expose_hook.h"
#include "platform/platform.h"
#include "platform/window_hooks.h"
#include "platform/window_identity.h"
#include "platform/window_placement.h"

void* attach_native_window(const WindowEventSink& sink, void (*exposed)(), int width, int height) {
    // freeglut makes the new window's context current: its connection and window come from it.
    Display* display = glXGetCurrentDisplay();
    const auto window = static_cast<unsigned long>(glXGetCurrentDrawable());
    set_message_box_owner(window);
    set_window_identity(display, window);
    place_window_without_manager(display, window, width, height);
    install_window_event_hooks(display, window, sink);
    set_redraw_window(window);
    install_expose_hook(display, window, exposed);
    clipboard_start(DisplayString(display));
    return display;
}
