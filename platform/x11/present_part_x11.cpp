// Part presents through GLX_MESA_copy_sub_buffer, which Mesa's drivers (the software rasteriser
// among them) offer: only the rectangle is put to the window, which for a software renderer is
// the whole cost of showing a small change.
#include "platform/present_part.h"

#include <GL/glx.h>
#include <X11/Xutil.h>

#include <cstring>

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

// Looked up once on the window thread; 0 unknown, 1 offered, -1 not offered. The window and
// its connection never change once the window exists.
int offered = 0;
CopySubBuffer copy_sub_buffer = nullptr;
Display* window_display = nullptr;
GLXDrawable window_drawable = 0;

bool extension_listed(const char* list, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool starts = at == list || at[-1] == ' ';
        if (starts && (at[length] == ' ' || at[length] == '\0')) return true;
    }
    return false;
}

}  // namespace

bool window_part_presentable() {
    if (offered != 0) return offered > 0;
    Display* display = glXGetCurrentDisplay();
    if (!display) return false;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (extension_listed(extensions, "GLX_MESA_copy_sub_buffer")) {
        copy_sub_buffer = reinterpret_cast<CopySubBuffer>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    }
    window_display = display;
    window_drawable = glXGetCurrentDrawable();
    offered = copy_sub_buffer && window_drawable ? 1 : -1;
    return offered > 0;
}

void present_window_part(int32_t x, int32_t y, int32_t width, int32_t height, int32_t window_height) {
    if (!window_part_presentable() || width <= 0 || height <= 0) return;
    // GLX counts rows from the bottom of the window.
    copy_sub_buffer(window_display, window_drawable, x, window_height - y - height, width, height);
}

namespace {
// The window's visual and depth, and a graphics context for it, looked up on first use;
// 0 unknown, 1 usable, -1 not usable.
int frame_pixels_fit = 0;
Visual* window_visual = nullptr;
int window_depth = 0;
GC window_gc = nullptr;

bool visual_takes_frame_pixels(Display* display, GLXDrawable window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || !attributes.visual) return false;
    const Visual* visual = attributes.visual;
    if (visual->c_class != TrueColor || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF ||
        (attributes.depth != 24 && attributes.depth != 32)) {
        return false;
    }
    // Xlib picks the bits per pixel of the server's format for the depth.
    XImage* probe = XCreateImage(display, attributes.visual, attributes.depth, ZPixmap, 0, nullptr,
                                 1, 1, 32, 0);
    const bool fits = probe && probe->bits_per_pixel == 32;
    if (probe) XDestroyImage(probe);
    if (!fits) return false;
    window_visual = attributes.visual;
    window_depth = attributes.depth;
    window_gc = XCreateGC(display, window, 0, nullptr);
    return window_gc != nullptr;
}
}  // namespace

bool window_takes_frame_pixels() {
    if (frame_pixels_fit == 0) {
        Display* display = glXGetCurrentDisplay();
        const GLXDrawable window = glXGetCurrentDrawable();
        frame_pixels_fit = display && window && visual_takes_frame_pixels(display, window) ? 1 : -1;
        window_display = display;
        window_drawable = window;
    }
    return frame_pixels_fit > 0;
}

void put_frame_pixels(const uint32_t* picture, int32_t stride, int32_t rows, int32_t x, int32_t y,
                      int32_t width, int32_t height, int32_t window_x, int32_t window_y) {
    if (!window_takes_frame_pixels() || width <= 0 || height <= 0) return;
    // The image only lends Xlib the picture for the call: it never owns or frees the pixels.
    XImage* image = XCreateImage(window_display, window_visual, window_depth, ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<uint32_t*>(picture)),
                                 static_cast<unsigned>(stride), static_cast<unsigned>(rows), 32,
                                 stride * 4);
    if (!image) return;
    image->byte_order = LSBFirst;  // the colours as this machine keeps them in memory
    XPutImage(window_display, window_drawable, window_gc, image, x, y, window_x, window_y,
              static_cast<unsigned>(width), static_cast<unsigned>(height));
    image->data = nullptr;
    XDestroyImage(image);
    XFlush(window_display);
}
