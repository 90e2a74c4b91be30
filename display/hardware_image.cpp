// Hardware images: creation with immediate or deferred upload, lookup and freeing.
#include <GL/glew.h>

#include <cstdlib>
#include <cstring>

#include "display/private/gl_state.h"
#include "display/private/hardware_image.h"
#include "display/private/texture.h"
#include "display/renderer.h"
#include "errors/errors.h"

generic_list* hardware_images = nullptr;

namespace {
// Larger than any texture a GL offers (16384 x 16384); keeps every byte count in range.
constexpr int64_t kMaxImagePixels = int64_t{1} << 28;

void release_pixel_copies(generic_list* list) {
    for (int32_t n = 1; n <= list_count(list); ++n) {
        if (auto* image = list_element<hardware_img>(list, n)) std::free(image->pixel_copy);
    }
}

// Deferred images keep their pixels until the first use: a private copy, or the caller's buffer.
bool keep_pixels(hardware_img* image, uint32_t* pixels, int32_t flags) {
    if (!(flags & 2)) {
        image->pixel_copy = pixels;
        return true;
    }
    const size_t bytes = static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4;
    image->pixel_copy = static_cast<uint32_t*>(std::malloc(bytes));
    if (!image->pixel_copy) return false;
    std::memcpy(image->pixel_copy, pixels, bytes);
    return true;
}

void delete_gl_objects(hardware_img* image) {
    batch_flush();  // queued triangles may still use the texture
    if (image->framebuffer && glDeleteFramebuffersEXT) glDeleteFramebuffersEXT(1, &image->framebuffer);
    if (image->depth_texture) glDeleteTextures(1, &image->depth_texture);
    if (image->texture) glDeleteTextures(1, &image->texture);
    // A deleted name can come back from glGenTextures while the cache still believes it bound.
    gl_forget_texture_binding();
}
}  // namespace

void hardware_images_init() {
    if (hardware_images) {
        release_pixel_copies(hardware_images);
        list_free(hardware_images);
    }
    hardware_images = list_new(sizeof(hardware_img), true);
}

hardware_img* find_hardware_img(int32_t handle) { return list_element<hardware_img>(hardware_images, handle); }

int32_t create_hardware_img(int32_t width, int32_t height, uint32_t* pixels, int32_t flags) {
    if (width < 1 || height < 1 || !pixels || int64_t{width} * height > kMaxImagePixels) return 0;
    const int32_t handle = list_add(hardware_images);
    hardware_img* image = find_hardware_img(handle);
    if (!image) return 0;
    *image = hardware_img{.width = width,
                          .height = height,
                          .texture = 0,
                          .framebuffer = 0,
                          .depth_texture = 0,
                          .pixel_copy = nullptr,
                          .valid = 1,
                          .usable = 1,
                          .mag_filter = -1,
                          .min_filter = -1,
                          .wrap_mode = -1,
                          .texture_kind = 0,
                          .texture_width = width,
                          .texture_height = height};
    if (!(flags & 1)) {
        upload_texture(image, pixels);
    } else if (!keep_pixels(image, pixels, flags)) {
        list_remove(hardware_images, handle);
        return 0;
    }
    return handle;
}

void free_hardware_img(int32_t handle) {
    hardware_img* image = find_hardware_img(handle);
    if (!image) {
        alert("free_hardware_img: image does not exist");
        return;
    }
    delete_gl_objects(image);
    std::free(image->pixel_copy);
    image->pixel_copy = nullptr;
    list_remove(hardware_images, handle);
}
