// Display tests' common ground: hand-built screen images shown through display_image, alerts
// caught, the producer's state reset, and a reference drawing of one cell to compare with.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "display/fonts.h"
#include "display/frame_control.h"
#include "display/frame_pool.h"
#include "display/renderer.h"
#include "errors/errors.h"

namespace display_test {

inline std::vector<std::string> alerts;

inline MessageBoxAnswer record_alert(const char* text, const char*, MessageBoxType) {
    alerts.emplace_back(text);
    return MessageBoxAnswer::Ok;
}

// A text page built by hand, the way the console makes one: blank cells (32, 7), the mode's
// palette, cursor at 1, 1 and hidden, scan lines 4-4.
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

// Fresh runtime tables and producer state before each test; alerts recorded.
class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fonts_and_palettes_init();
        frame_pool_init();
        errors_reset_for_tests();
        for (int i = 0; i < 4; ++i) layer_order[i].store(i + 1);
        alerts.clear();
        set_message_box_handler(record_alert);
    }
    void TearDown() override {
        display_image.store(nullptr);
        set_message_box_handler(nullptr);
        frame_pool_init();
        errors_reset_for_tests();
    }
    void show(screen_image& image) { display_image.store(&image); }
    // The frame the last producer call finished, or nullptr when it made none.
    static display_frame* newest_ready() {
        display_frame* newest = nullptr;
        for (display_frame& frame : frame_pool) {
            if (frame.state.load() != kFrameReady) continue;
            if (!newest || frame.sequence.load() > newest->sequence.load()) newest = &frame;
        }
        return newest;
    }
    // What the renderer does with the newest ready frame: show it and free the older ones.
    static void renderer_takes_newest() {
        display_frame* newest = newest_ready();
        if (!newest) return;
        for (display_frame& frame : frame_pool) {
            const int32_t state = frame.state.load();
            if (&frame != newest && (state == kFrameReady || state == kFrameShowing)) {
                frame.state.store(kFrameFree);
            }
        }
        newest->state.store(kFrameShowing);
    }
};

// The colour a cell's pixel must have, worked out from the font table and palette directly.
inline uint32_t expected_pixel(const TextScreen& screen, int column0, int row0, int x, int y,
                               int blink_phase) {
    const screen_image& image = screen.image;
    const uint8_t* at = &screen.cells[(size_t(row0) * image.width + column0) * 2];
    const text_colours colours = decode_text_attribute(at[1], blink_phase);
    const int source_x = font_width[image.font] == 16 ? x / 2 : x;
    const uint8_t* glyph =
        (font_height[image.font] == 8) ? font_8x8 + at[0] * 64 : font_8x16 + at[0] * 128;
    const int source_y = font_height[image.font] == 14 ? y + 1 : y;
    const bool lit = glyph[source_y * 8 + source_x] != 0;
    return screen.palette[lit ? colours.fg : colours.bg];
}

// Packs a glyph row of one-byte pixels into a bit mask, leftmost pixel high.
inline uint8_t row_bits(const uint8_t* row) {
    uint8_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = static_cast<uint8_t>(bits << 1 | (row[i] ? 1 : 0));
    return bits;
}

}  // namespace display_test
