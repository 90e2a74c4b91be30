// Shows a known pattern through the renderer in a 640 x 400 window titled "Untitled", playing the
// frame producer itself. Keys: Alt+Enter steps the full-screen modes; "n" posts a new frame of the
// same size (the other pattern variant); "s" posts a 320 x 200 frame; "q" exits with code 0.
// With --bare-loop the window runs the same redisplay timer with an empty display callback, the
// baseline against which the renderer's idle cost is measured. The window's KELDORA_UPLOADS
// and KELDORA_SIZE_REQUESTS properties count the texture uploads and the window sizes asked
// for, so tests can see that a redraw reused the texture and that a window manager that keeps
// its own size is not asked again and again.
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/frame_pool.h"
#include "display/fullscreen.h"
#include "display/private/renderer_state.h"
#include "display/private/texture.h"
#include "display/renderer.h"
#include "errors/errors.h"
#include "host/control.h"
#include "platform/expose_hook.h"
#include "platform/platform.h"
#include "tests/support/test_pattern.h"

namespace {

std::vector<uint32_t> buffers[kFrameCount];
int32_t variant = 0;

// What the producer does: claim a free frame, fill it, mark it ready.
void post_frame(int32_t width, int32_t height) {
    for (int i = 0; i < kFrameCount; ++i) {
        display_frame& frame = frame_pool[i];
        if (!frame_transition(frame, kFrameFree, kFrameWriting)) continue;
        buffers[i].resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) buffers[i][static_cast<size_t>(y) * width + x] = test_pattern(x, y, variant);
        frame.pixels = buffers[i].data();
        frame.width = width;
        frame.height = height;
        const uint64_t sequence = next_frame_sequence.fetch_add(1);
        frame.sequence.store(sequence);
        frame_transition(frame, kFrameWriting, kFrameReady);
        last_frame_sequence.store(sequence);
        return;
    }
}

void on_key(unsigned char key, int, int) {
    if (key == 13 && (glutGetModifiers() & GLUT_ACTIVE_ALT)) step_fullscreen_mode();
    if (key == 'n') {
        variant ^= 1;
        post_frame(640, 400);
    }
    if (key == 's') post_frame(320, 200);
    if (key == 'q') std::exit(0);
}

// The renderer's timer, minus the renderer.
void bare_timer(int value) {
    glutPostRedisplay();
    glutTimerFunc(16, bare_timer, value);
}

void bare_display() {}

uint64_t published_uploads = ~uint64_t{0};
uint64_t published_size_requests = ~uint64_t{0};

void publish(const char* name, uint64_t value, uint64_t* published) {
    if (value == *published) return;
    *published = value;
    Display* display = glXGetCurrentDisplay();
    const std::string count = std::to_string(value);
    const Atom property = XInternAtom(display, name, False);
    XChangeProperty(display, glXGetCurrentDrawable(), property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(count.data()),
                    static_cast<int>(count.size()));
    XFlush(display);
}

void display_and_publish_counts() {
    renderer_display();
    publish("KELDORA_UPLOADS", texture_uploads(), &published_uploads);
    publish("KELDORA_SIZE_REQUESTS", renderer.size_requests, &published_size_requests);
}

}  // namespace

int main(int argc, char** argv) {
    frame_pool_init();
    renderer_init();
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(640, 400);
    // Bare Xvfb has no window manager to place the window; at freeglut's default (-1, -1) one
    // row and column lie off the screen, and X refuses to read back a partly hidden window.
    glutInitWindowPosition(0, 0);
    if (!glutGet(GLUT_DISPLAY_MODE_POSSIBLE)) return 1;
    glutCreateWindow("Untitled");
    install_expose_hook(glXGetCurrentDisplay(), glXGetCurrentDrawable(),
                        renderer_window_exposed);
    const GLenum glew_status = glewInit();
    if (glew_status != GLEW_OK) alert(reinterpret_cast<const char*>(glewGetErrorString(glew_status)));
    if (glew_status == GLEW_OK && GLEW_EXT_framebuffer_object) fbo_supported.store(1);
    const bool bare = argc > 1 && std::strcmp(argv[1], "--bare-loop") == 0;
    post_frame(640, 400);
    glutDisplayFunc(bare ? bare_display : display_and_publish_counts);
    glutTimerFunc(8, bare ? bare_timer : renderer_timer, 0);
    glutKeyboardFunc(on_key);
    glutReshapeFunc(renderer_reshape);
    glutMainLoop();
    return 0;
}
