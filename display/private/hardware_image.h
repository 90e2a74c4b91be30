// Hardware images: GPU textures kept in a generic list, shared by the renderer's files.
#pragma once

#include <cstdint>

#include "display/generic_list.h"

// One hardware image. Texture names are GL names (GLuint is 32 bits on this platform).
struct hardware_img {
    int32_t width, height;
    uint32_t texture;        // 0 until uploaded
    uint32_t framebuffer;    // 0 none
    uint32_t depth_texture;  // 0 none
    uint32_t* pixel_copy;    // width x height colours waiting for upload (owned), or none
    int32_t valid;           // set by creation
    int32_t usable;          // set by creation: the image may be drawn
    int32_t mag_filter, min_filter, wrap_mode;  // cached texture parameters, -1 = not yet set
    int32_t texture_kind;    // 0 exact size, 1 padded to powers of two, 2 built as mipmaps
    int32_t texture_width, texture_height;      // the size the GL texture really has
};

// Made with both mutexes, so the program thread may add deferred images while the window
// thread looks them up. Created by hardware_images_init.
extern generic_list* hardware_images;

// Creates the list, dropping any earlier one with its pixel copies (no GL calls). Start-up, tests.
void hardware_images_init();

// The record of a handle, nullptr when the handle names no hardware image.
hardware_img* find_hardware_img(int32_t handle);
