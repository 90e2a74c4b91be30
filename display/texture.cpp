// Texture upload from BGRA bytes: exact size, else padded to powers of two, else GLU mipmaps.
#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "display/private/gl_state.h"
#include "display/private/hardware_image.h"
#include "display/private/texture.h"
#include "errors/errors.h"

// Turns arrays of 32-bit pixels into GL textures and refreshes textures already made. A new upload
// tries the exact size, then a padded copy, then mipmaps, and records the outcome in texture_kind
// as 0, 1 or 2 with the size that texture coordinates are divided by. The replace functions accept
// kind 0 only and return false otherwise, so the caller must fall back to another way. Each upload
// flushes the batch before binding its texture and afterwards makes gl_state forget the binding.
static_assert(std::is_same_v<GLuint, uint32_t>, "hardware_img keeps GL names as uint32_t");

namespace {
// Counts every pixel upload; window thread only (tests read it between drawings).
uint64_t upload_count = 0;

// Errors left by earlier calls would be taken for a refusal of this upload. The bound keeps a
// lost context (which may report an error for ever) from stalling the window thread.
void clear_gl_errors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// The 0xAARRGGBB colours lie in memory as B, G, R, A bytes.
bool upload_level(int32_t width, int32_t height, const uint32_t* pixels) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    return glGetError() == GL_NO_ERROR;
}

// On failure the record is left untouched, so upload_texture can go on to mipmaps. On success the
// texture is larger than the image, and drawing must divide by the padded size.
bool upload_padded(hardware_img* image, const uint32_t* pixels) {
    const int32_t padded_width = next_power_of_two(image->width);
    const int32_t padded_height = next_power_of_two(image->height);
    auto padded = pad_pixels(pixels, image->width, image->height, padded_width, padded_height);
    if (!padded || !upload_level(padded_width, padded_height, padded.get())) return false;
    image->texture_kind = 1;
    image->texture_width = padded_width;
    image->texture_height = padded_height;
    return true;
}

void upload_mipmaps(hardware_img* image, const uint32_t* pixels) {
    clear_gl_errors();
    const GLint result = gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, image->width, image->height, GL_BGRA,
                                           GL_UNSIGNED_BYTE, pixels);
    if (result != 0) {
        alert("gluBuild2DMipmaps failed");
        alert_number(result);
    }
    // GLU rescales the whole image to fill the texture, so coordinates still run over the image's
    // own size, unlike the padded case.
    image->texture_kind = 2;
    image->texture_width = image->width;
    image->texture_height = image->height;
}
}  // namespace

// 200 gives 256, 256 stays 256, and anything below 2 gives 1. Growth stops at 2^30 because another
// doubling would overflow int32_t.
int32_t next_power_of_two(int32_t n) {
    int32_t size = 1;
    while (size < n && size < (1 << 30)) size <<= 1;
    return size;
}

std::unique_ptr<uint32_t[]> pad_pixels(const uint32_t* pixels, int32_t width, int32_t height,
                                       int32_t padded_width, int32_t padded_height) {
    if (width < 1 || height < 1 || padded_width < width || padded_height < height) return nullptr;
    const size_t count = static_cast<size_t>(padded_width) * static_cast<size_t>(padded_height);
    // The trailing parentheses zero the array, so texels beyond the image and its repeated edge
    // are transparent black.
    std::unique_ptr<uint32_t[]> out(new (std::nothrow) uint32_t[count]());
    if (!out) return nullptr;
    // Linear filtering at the right edge reads one texel further, and the repeated column keeps
    // the empty padding from bleeding in. A width of 320 padded to 512 copies 321 pixels per row;
    // a width of 256 has no spare column and copies 256.
    const int32_t row_pixels = std::min(width + 1, padded_width);  // the row and its repeated last column
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = out.get() + static_cast<size_t>(y) * padded_width;
        std::memcpy(row, pixels + static_cast<size_t>(y) * width, sizeof(uint32_t) * width);
        if (row_pixels > width) row[width] = row[width - 1];
    }
    if (padded_height > height) {
        uint32_t* below = out.get() + static_cast<size_t>(height) * padded_width;
        // Repeats the last image row for the bottom edge, including the extra column, so the
        // corner is covered too. It must follow the loop that fills that row.
        std::memcpy(below, below - padded_width, sizeof(uint32_t) * row_pixels);
    }
    return out;
}

uint64_t texture_uploads() { return upload_count; }

void upload_texture(hardware_img* image, const uint32_t* pixels) {
    ++upload_count;
    // Triangles still batched have to be drawn before the bind below changes the current texture.
    batch_flush();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    image->texture = name;
    image->texture_kind = 0;
    image->texture_width = image->width;
    image->texture_height = image->height;
    // -1 matches no real setting, so filters and wrapping recorded for an earlier texture are not
    // taken as set on this new one.
    image->mag_filter = image->min_filter = image->wrap_mode = -1;
    clear_gl_errors();
    if (!upload_level(image->width, image->height, pixels) && !upload_padded(image, pixels)) {
        upload_mipmaps(image, pixels);
    }
    gl_forget_texture_binding();
}

// Uploads an image whose pixels were only kept in memory so far. The record owns pixel_copy, which
// must come from malloc since it is released with free; a second call finds the texture and does
// nothing.
void ensure_texture(hardware_img* image) {
    if (image->texture || !image->pixel_copy) return;
    upload_texture(image, image->pixel_copy);
    std::free(image->pixel_copy);
    image->pixel_copy = nullptr;
}

bool replace_texture_pixels(hardware_img* image, const uint32_t* pixels) {
    if (!image->texture || image->texture_kind != 0) return false;
    ++upload_count;
    batch_flush();
    glBindTexture(GL_TEXTURE_2D, image->texture);
    clear_gl_errors();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image->width, image->height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    gl_forget_texture_binding();
    return glGetError() == GL_NO_ERROR;
}

bool replace_texture_part(hardware_img* image, const uint32_t* pixels, PixelRect rect) {
    if (!image->texture || image->texture_kind != 0 || rect.x < 0 || rect.y < 0 ||
        rect.x + rect.width > image->width || rect.y + rect.height > image->height) {
        return false;
    }
    // Nothing to upload counts as success, so a frame without changed pixels is still accepted by
    // draw_only_changed_part.
    if (rect.empty()) return true;
    ++upload_count;
    batch_flush();
    glBindTexture(GL_TEXTURE_2D, image->texture);
    clear_gl_errors();
    // The pixels are those of the whole image, so GL must step a full image row between lines of
    // the part. For a part at (3, 2) in an image 320 wide, reading starts at pixel 643 and each
    // next line lies 320 further on. The value goes back to 0 below because later uploads would
    // use it too.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image->width);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.width, rect.height, GL_BGRA,
                    GL_UNSIGNED_BYTE, pixels + size_t(rect.y) * image->width + rect.x);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl_forget_texture_binding();
    return glGetError() == GL_NO_ERROR;
}
