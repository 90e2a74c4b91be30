// Golden pictures: frames of hand-built screens compared pixel for pixel with reviewed PNGs in
// tests/golden. Run with KELDORA_UPDATE_GOLDEN=1 to write the pictures anew (then look at them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/display/display_fixture.h"
#include "tests/support/png_writer.h"

namespace {

using display_test::DisplayTest;
using display_test::TextScreen;

// Draws hand-built text screens through the frame producer and checks the finished frames against
// stored PNGs. A test fills the shared screen, produce() shows it at a chosen blink count and
// picks up the newest ready frame, and expect_golden() compares that frame or, in update mode,
// stores it as the new picture. Screen, blink counter and frame pool are shared state, so a test
// that wants a second independent frame resets the pool in between.
class GoldenTest : public DisplayTest {
  protected:
    TextScreen screen;

    void SetUp() override {
        DisplayTest::SetUp();
        screen.reset();  // after the palettes are made
    }

    // Bit 3 of blink_steps picks the phase: 0 shows blinking glyphs and no cursor, 8 hides the
    // glyphs and shows the cursor. The frame stays in the pool's hands and is null when none is
    // ready.
    display_frame* produce(uint32_t blink_steps) {
        blink_counter = blink_steps;
        show(screen.image);
        produce_display_frame();
        return newest_ready();
    }

    // An ASSERT here ends only this helper, not the calling test.
    static void expect_golden(const display_frame* frame, const std::string& name) {
        ASSERT_NE(frame, nullptr) << name << ": no frame produced";
        const std::string golden =
            std::string(KELDORA_SOURCE_DIR) + "/tests/golden/" + name + ".png";
        // Only the variable's presence counts, so even a value of 0 rewrites the picture and skips
        // the comparison.
        if (std::getenv("KELDORA_UPDATE_GOLDEN")) {
            ASSERT_TRUE(write_png(golden, frame->pixels, frame->width, frame->height)) << golden;
            return;
        }
        Picture expected;
        ASSERT_TRUE(read_png(golden, &expected)) << "cannot read " << golden;
        const std::string mismatch = first_mismatch(*frame, expected);
        if (mismatch.empty()) return;
        const std::filesystem::path actual_dir =
            std::filesystem::path(KELDORA_BINARY_DIR) / "golden_actual";
        std::filesystem::create_directories(actual_dir);
        const std::string actual = (actual_dir / (name + ".png")).string();
        write_png(actual, frame->pixels, frame->width, frame->height);
        ADD_FAILURE() << name << ": " << mismatch << "; the frame is in " << actual;
    }

    // Compares red, green and blue only: the PNG has no alpha and the renderer draws the page
    // without blending.
    static std::string first_mismatch(const display_frame& frame, const Picture& expected) {
        // Sizes must agree first, because the loop below uses one index for both pictures.
        if (frame.width != expected.width || frame.height != expected.height) {
            return "size " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                   ", expected " + std::to_string(expected.width) + "x" +
                   std::to_string(expected.height);
        }
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < expected.pixels.size(); ++i) {
            // The mask drops the alpha byte: 0xFF0000AA against 0x000000AA leaves 0xFF000000,
            // which counts as equal.
            if (((frame.pixels[i] ^ expected.pixels[i]) & 0xFFFFFF) == 0) continue;
            if (differing++ == 0) first = i;
        }
        if (differing == 0) return {};
        // Pixels lie row by row, so at width 640 index 1283 is x 3, y 2.
        return std::to_string(differing) + " pixels differ, the first at x " +
               std::to_string(first % frame.width) + ", y " + std::to_string(first / frame.width);
    }

    // A screen in the style of the game: title bar, framed box, coloured lines, the whole
    // character set.
    void build_start_screen() {
        // The bar goes first; the title then overwrites columns 35 to 47 of it.
        for (int column = 1; column <= 80; ++column) screen.put(column, 1, ' ', 0x1F);
        screen.print(35, 1, "K E L D O R A", 0x1E);
        screen.put(10, 3, 0xC9, 0x0B);
        for (int column = 11; column < 70; ++column) screen.put(column, 3, 0xCD, 0x0B);
        screen.put(70, 3, 0xBB, 0x0B);
        screen.put(10, 4, 0xBA, 0x0B);
        screen.put(70, 4, 0xBA, 0x0B);
        screen.put(10, 5, 0xC8, 0x0B);
        for (int column = 11; column < 70; ++column) screen.put(column, 5, 0xCD, 0x0B);
        screen.put(70, 5, 0xBC, 0x0B);
        screen.print(18, 4, "Guess my three-digit number in 20 tries!", 0x0E);
        const uint8_t colours[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                   0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x70};
        for (int i = 0; i < 16; ++i) screen.print(2 + i * 5, 7, "Col", colours[i]);
        screen.print(1, 9, "Guess # 1 ? 123", 0x07);
        screen.print(1, 10, "Score: 2", 0x0A);
        for (int code = 0; code < 256; ++code) {
            // Four rows of 64 codes: code 255 lands at column 9 + 63 = 72, row 13 + 3 = 16.
            screen.put(9 + code % 64, 13 + code / 64, uint8_t(code), 0x07);
        }
        screen.print(1, 25, "Ready.", 0x4F);
    }

    void build_blink_screen() {
        screen.print(1, 1, "Blinking:", 0x07);
        // 0x9E is 0x1E with the blink bit 7 set, so the steady text beside it has the same colours
        // in the shown phase.
        screen.print(11, 1, "YELLOW ON BLUE", 0x9E);
        screen.print(26, 1, "steady", 0x1E);
        screen.print(33, 1, "WHITE ON RED", 0xCF);
        screen.print(1, 3, "> ", 0x07);
        screen.image.cursor_col = 3;
        screen.image.cursor_row = 3;
        screen.image.cursor_visible = 1;
    }
};

TEST_F(GoldenTest, StartScreenInSeveralColours) {
    build_start_screen();
    expect_golden(produce(0), "start_screen");
}

TEST_F(GoldenTest, BlinkingCellsAndCursorInBothPhases) {
    build_blink_screen();
    expect_golden(produce(0), "blink_shown_cursor_off");
    // With a fresh pool the second picture is drawn in full instead of building on the first.
    frame_pool_init();
    expect_golden(produce(8), "blink_hidden_cursor_on");
}

TEST_F(GoldenTest, BlockCursorOnDoubledFont) {
    // Font 17 has cells 16 pixels wide, so 40 columns still fill 640 pixels.
    screen.reset(40, 25, 17);
    screen.print(1, 1, "WIDTH 40", 0x0F);
    screen.print(1, 2, "? 7", 0x07);
    screen.image.cursor_col = 4;
    screen.image.cursor_row = 2;
    screen.image.cursor_visible = 1;
    // Start 0 with stop 7 covers the whole height of the cell, not just eight rows.
    screen.image.cursor_start = 0;
    screen.image.cursor_stop = 7;
    expect_golden(produce(8), "block_cursor_font17");
}

}  // namespace
