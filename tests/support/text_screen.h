// A text page built by hand, the way the console makes one, for the display tests and the
// frame benchmarks: blank cells (32, 7), the mode's palette, cursor at 1, 1 and hidden, scan
// lines 4-4.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/screen.h"
#include "display/fonts.h"

struct TextScreen {
    std::vector<uint8_t> cells;
    uint32_t palette[256] = {};
    screen_image image{};

    explicit TextScreen(int columns = 80, int rows = 25, int font = 16) {
        reset(columns, rows, font);
    }
    // The image points into this object, so a screen is reset in place rather than copied.
    TextScreen(const TextScreen&) = delete;
    TextScreen& operator=(const TextScreen&) = delete;

    // Makes the palette from the runtime's tables, so call it again once they are made.
    void reset(int columns = 80, int rows = 25, int font = 16) {
        cells.assign(size_t(columns) * rows * 2, 0);
        for (size_t i = 0; i < cells.size(); i += 2) {
            cells[i] = 32;
            cells[i + 1] = 7;
        }
        image = screen_image{};
        image.valid = 1;
        image.text = 1;
        image.width = static_cast<uint16_t>(columns);
        image.height = static_cast<uint16_t>(rows);
        image.bytes_per_pixel = 2;
        image.bits_per_pixel = 16;
        image.mode = 0;
        image.font = font;
        image.cursor_col = image.cursor_row = 1;
        image.cursor_start = image.cursor_stop = 4;
        image.pixels = cells.data();
        image.palette = palette;
        reset_palette(&image);
    }
    uint8_t* cell(int column, int row) {  // 1-based, as BASIC counts
        return &cells[(size_t(row - 1) * image.width + (column - 1)) * 2];
    }
    void put(int column, int row, uint8_t code, uint8_t attribute) {
        cell(column, row)[0] = code;
        cell(column, row)[1] = attribute;
    }
    void print(int column, int row, const char* text, uint8_t attribute) {
        for (; *text; ++text) put(column++, row, static_cast<uint8_t>(*text), attribute);
    }
};
