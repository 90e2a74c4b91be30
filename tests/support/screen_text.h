// Text read back by tests: the bytes of a string and the characters of a text screen row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "strings/strings.h"

// The characters of a string.
inline std::string text_of(const string_desc* s) {
    return std::string(reinterpret_cast<const char*>(s->chars), static_cast<size_t>(s->len));
}

// The characters of row `row` (from 1) of text cells (a character byte, then an attribute
// byte), every column kept. Cells are read as the frame producer reads them, since a test may
// read a page while a program thread writes it.
inline std::string cells_row_text(const uint8_t* cells, int columns, int row) {
    std::string text;
    for (int column = 0; column < columns; ++column) {
        text += static_cast<char>(cell_code(cell_load(cells + ((row - 1) * columns + column) * 2)));
    }
    return text;
}

// A row of the destination text image, trailing spaces removed.
inline std::string screen_row_text(int row) {
    const screen_image& image = *destination_image;
    const std::string text = cells_row_text(image.pixels, image.width, row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}
