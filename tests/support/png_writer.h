// PNG pictures of frames: written for golden tests and for people to look at, read back to compare.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture as colours 0xAARRGGBB, row after row from the top.
struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Writes the colours as an RGB PNG; the alpha byte is dropped because the renderer draws the
// software page without blending. False when the file cannot be written.
bool write_png(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height);
// Reads any PNG as opaque colours 0xFFRRGGBB; false when it cannot be read.
bool read_png(const std::string& path, Picture* picture);
