// GL state cache and triangle batch: each state is set only when it differs from the cache.
#include <GL/glew.h>

#include "display/private/gl_state.h"
#include "display/private/hardware_image.h"
#include "display/private/texture.h"
#include "host/control.h"

namespace {
// -1 means "unknown": the next use sets the state whatever it is.
struct GlCache {
    int64_t texture = -1;
    int32_t blend = -1;
    int32_t fixed_state = -1;  // depth test, culling, texturing and the client arrays
    int32_t target_width = -1, target_height = -1;
};
GlCache cache;

// A fixed batch flushed when full draws the same as one that grows, and cannot fail to grow.
constexpr int kBatchVertices = 3 * 1024;
float batch_xy[kBatchVertices * 2];
float batch_uv[kBatchVertices * 2];
int batch_vertices = 0;

void set_texture_parameter(int32_t* cached, GLenum name, GLint value) {
    if (*cached == value) return;
    batch_flush();
    glTexParameteri(GL_TEXTURE_2D, name, value);
    *cached = value;
}

void use_fixed_state() {
    if (cache.fixed_state == 1) return;
    batch_flush();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    cache.fixed_state = 1;
}

void use_blend(bool blend) {
    if (cache.blend == static_cast<int32_t>(blend)) return;
    batch_flush();
    if (!blend) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Frame buffer objects keep an alpha channel, so alpha adds up instead of being blended.
        if (fbo_supported.load(std::memory_order_relaxed) && glBlendFuncSeparate) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
        } else {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    cache.blend = blend;
}

void bind_texture(GLuint texture) {
    if (cache.texture == texture) return;
    batch_flush();
    glBindTexture(GL_TEXTURE_2D, texture);
    cache.texture = texture;
}
}  // namespace

void gl_state_invalidate() {
    cache = GlCache{};
    batch_vertices = 0;
}

void gl_forget_projection() { cache.target_width = cache.target_height = -1; }

void gl_forget_texture_binding() { cache.texture = -1; }

void gl_target_window(int32_t width, int32_t height) {
    if (cache.target_width == width && cache.target_height == height) return;
    batch_flush();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    cache.target_width = width;
    cache.target_height = height;
}

void gl_use_image(hardware_img* image, bool smooth, bool blend) {
    ensure_texture(image);
    use_fixed_state();
    bind_texture(image->texture);
    const GLint filter = smooth || image->texture_kind == 2 ? GL_LINEAR : GL_NEAREST;
    set_texture_parameter(&image->min_filter, GL_TEXTURE_MIN_FILTER, filter);
    set_texture_parameter(&image->mag_filter, GL_TEXTURE_MAG_FILTER, filter);
    if (image->wrap_mode != GL_CLAMP_TO_EDGE) {
        batch_flush();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        image->wrap_mode = GL_CLAMP_TO_EDGE;
    }
    use_blend(blend);
}

void batch_add_triangle(const float xy[6], const float uv[6]) {
    if (batch_vertices + 3 > kBatchVertices) batch_flush();
    for (int i = 0; i < 6; ++i) {
        batch_xy[batch_vertices * 2 + i] = xy[i];
        batch_uv[batch_vertices * 2 + i] = uv[i];
    }
    batch_vertices += 3;
}

void batch_flush() {
    if (batch_vertices == 0) return;
    glVertexPointer(2, GL_FLOAT, 0, batch_xy);
    glTexCoordPointer(2, GL_FLOAT, 0, batch_uv);
    glDrawArrays(GL_TRIANGLES, 0, batch_vertices);
    batch_vertices = 0;
}
