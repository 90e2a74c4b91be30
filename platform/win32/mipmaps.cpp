// gluBuild2DMipmaps for the one use the renderer makes of GLU (the last fallback of a texture
// upload), so that keldora.exe does not need GLU32.DLL: 32-bit BGRA pixels, each level half the
// last with a 2 x 2 box filter, uploaded as RGBA.
#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
constexpr GLenum kBgra = 0x80E1;  // GL_BGRA (OpenGL 1.2), which Windows' gl.h lacks

uint32_t average(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) +
                             ((d >> shift) & 0xFF);
        out |= ((sum + 2) / 4) << shift;
    }
    return out;
}
}  // namespace

extern "C" int APIENTRY gluBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height,
                                          GLenum format, GLenum type, const void* data) {
    if (width < 1 || height < 1 || !data) return GLU_INVALID_VALUE;
    if (format != kBgra || type != GL_UNSIGNED_BYTE) return GLU_INVALID_ENUM;
    const auto* first = static_cast<const uint32_t*>(data);
    std::vector<uint32_t> level(first, first + static_cast<size_t>(width) * height), next;
    for (GLint number = 0;; ++number) {
        glTexImage2D(target, number, components, width, height, 0, format, type, level.data());
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) return static_cast<int>(error);
        if (width == 1 && height == 1) return 0;
        const GLint w = std::max(1, width / 2), h = std::max(1, height / 2);
        next.assign(static_cast<size_t>(w) * h, 0);
        for (GLint y = 0; y < h; ++y) {
            const GLint y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
            for (GLint x = 0; x < w; ++x) {
                const GLint x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
                next[static_cast<size_t>(y) * w + x] =
                    average(level[static_cast<size_t>(y0) * width + x0], level[static_cast<size_t>(y0) * width + x1],
                            level[static_cast<size_t>(y1) * width + x0], level[static_cast<size_t>(y1) * width + x1]);
            }
        }
        level.swap(next);
        width = w;
        height = h;
    }
}
