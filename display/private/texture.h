// Texture upload: exact size, else padded to powers of two, else mipmaps.
#pragma once

#include <cstdint>
#include <memory>

#include "display/frame_pool.h"

struct hardware_img;

// The smallest power of two that is at least n (n >= 1).
int32_t next_power_of_two(int32_t n);

// A zeroed padded_width x padded_height copy of width x height pixels; where the padding grew,
// the last column is repeated once to the right and the last row once below, so linear
// filtering at the edge samples the image's own colours. nullptr when memory is short.
std::unique_ptr<uint32_t[]> pad_pixels(const uint32_t* pixels, int32_t width, int32_t height,
                                       int32_t padded_width, int32_t padded_height);

// Pixel uploads made so far (new textures and replaced pixels). Written by the window thread;
// read by tests that check a redraw reuses the texture.
uint64_t texture_uploads();

// Makes the image's texture from width x height 0xAARRGGBB pixels. Window thread only.
void upload_texture(hardware_img* image, const uint32_t* pixels);

// Uploads a deferred image on its first use and frees its pixel copy. Window thread only.
void ensure_texture(hardware_img* image);

// Replaces the pixels of an exact-size texture in place; false when the texture is padded or
// mipmapped, or the GL refused. Window thread only.
bool replace_texture_pixels(hardware_img* image, const uint32_t* pixels);
// Replaces only the pixels in rect of an exact-size texture, taken from a picture of the
// texture's size; false as replace_texture_pixels. Window thread only.
bool replace_texture_part(hardware_img* image, const uint32_t* pixels, PixelRect rect);
