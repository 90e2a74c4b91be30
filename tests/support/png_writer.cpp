// PNG writing and reading for frames through stb_image_write and stb_image.
#include "tests/support/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace {
// Converts between 32-bit pixels and the tightly packed three-byte RGB rows exchanged with stb.
// Reading requests kRgb channels whatever the file holds, so both directions share one layout, and
// a picture written and read back keeps its colours while its alpha becomes 0xFF.
constexpr int kRgb = 3;
}

bool write_png(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height) {
    if (!pixels || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> rgb(size_t(width) * height * kRgb);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        rgb[i * kRgb] = static_cast<uint8_t>(pixels[i] >> 16);
        rgb[i * kRgb + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgb[i * kRgb + 2] = static_cast<uint8_t>(pixels[i]);
    }
    // The last argument is the length of a row in bytes; rows follow each other without padding.
    return stbi_write_png(path.c_str(), width, height, kRgb, rgb.data(), width * kRgb) != 0;
}

bool read_png(const std::string& path, Picture* picture) {
    int width = 0, height = 0, channels = 0;
    uint8_t* rgb = stbi_load(path.c_str(), &width, &height, &channels, kRgb);
    // On failure the caller's picture is left unchanged.
    if (!rgb) return false;
    picture->width = width;
    picture->height = height;
    picture->pixels.resize(size_t(width) * height);
    for (size_t i = 0; i < picture->pixels.size(); ++i) {
        const uint8_t* at = rgb + i * kRgb;
        picture->pixels[i] = 0xFF000000u | uint32_t{at[0]} << 16 | uint32_t{at[1]} << 8 | at[2];
    }
    stbi_image_free(rgb);
    return true;
}
