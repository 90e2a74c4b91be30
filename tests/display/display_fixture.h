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
#include "display/private/renderer_state.h"
#include "display/renderer.h"
#include "errors/errors.h"
#include "tests/support/text_screen.h"

namespace display_test {

inline std::vector<std::string> alerts;

inline MessageBoxAnswer record_alert(const char* text, const char*, MessageBoxType) {
    alerts.emplace_back(text);
    return MessageBoxAnswer::Ok;
}

// The hand-built text page, shared with the frame benchmarks.
using ::TextScreen;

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
    // The renderer's own frame choice: the newest ready frame shows, older ones are freed.
    static void renderer_takes_newest() { take_frame(frame_pool, kFrameCount); }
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
