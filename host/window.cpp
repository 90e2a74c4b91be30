// The freeglut window: display mode, GLEW, the callbacks and the event loop of the main thread.
#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "errors/errors.h"
#include "host/control.h"
#include "host/private/mouse_callbacks.h"
#include "host/private/threads.h"
#include "host/private/window_commands.h"
#include "host/private/window_keys.h"
#include "display/fonts.h"
#include "display/renderer.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "platform/window_hooks.h"

namespace {

int32_t glut_modifiers() { return glutGetModifiers(); }

// freeglut gives a character beyond ASCII as its Latin-1 byte, which is its code point: the
// screen's code page byte for it, or the bell, as the window hooks give it.
int32_t code_page_key(unsigned char key) {
    if (key < 0x80) return key;
    const int32_t byte = codepage_byte_of(key);
    return byte >= 0 ? byte : 7;
}

void on_keyboard(unsigned char key, int, int) { on_char_key(code_page_key(key), true); }
void on_keyboard_up(unsigned char key, int, int) { on_char_key(code_page_key(key), false); }
void on_special(int key, int, int) { on_special_key(key, true); }
void on_special_up(int key, int, int) { on_special_key(key, false); }

// The command line for freeglut, kept for the guarded set-up. Main thread only.
int window_argc = 0;
char** window_argv = nullptr;

// freeglut's fatal errors (a display that will not open, a context it cannot make) come here
// instead of ending the process from inside freeglut. With the X server gone they are its
// loss; otherwise freeglut's own line and exit code 1.
void on_glut_error(const char* format, va_list arguments) {
    if (x_display_gone(200)) report_display_lost();
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    write_to_stderr("freeglut (" + program_short_name() + "): " + text + "\n");
    process_exit(1);
}

void set_up_window() {
    glutInitErrorFunc(on_glut_error);
    glutInit(&window_argc, window_argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(640, 400);
    if (!glutGet(GLUT_DISPLAY_MODE_POSSIBLE)) process_exit(1);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutCreateWindow("Untitled");

    WindowEventSink sink{};
    sink.close_requested = request_close;
    sink.window_command = run_window_command;
    add_window_key_sink(&sink);
    void* display = attach_native_window(sink, renderer_window_exposed, 640, 400);

    GLenum glew_status = glewInit();
    if (glew_status != GLEW_OK) alert(reinterpret_cast<const char*>(glewGetErrorString(glew_status)));
    if (glew_status == GLEW_OK && GLEW_EXT_framebuffer_object) fbo_supported.store(1);

    // The key callbacks get keys only when the window hooks cannot read the keyboard themselves
    // (a server without the XKB extension).
    set_modifier_source(glut_modifiers);
    glutDisplayFunc(renderer_display);
    glutKeyboardFunc(on_keyboard);
    glutKeyboardUpFunc(on_keyboard_up);
    glutSpecialFunc(on_special);
    glutSpecialUpFunc(on_special_up);
    register_mouse_callbacks(display);
    glutReshapeFunc(renderer_reshape);
    register_mouse_wheel_callback();
}

}  // namespace

void run_window(int argc, char** argv) {
    window_argc = argc;
    window_argv = argv;
    run_guarded_window_set_up(set_up_window);
    glutMainLoop();
    // The loop only returns if freeglut gives up on the display; the refresh thread ends the
    // process as for a close request.
    request_close();
    for (;;) sleep_ms(1000);
}
