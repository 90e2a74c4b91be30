// The frame producer: full and incremental text frames, the cursor, blinking, the frame pool's
// hand-over, graphics frames and the explicit frame requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "display/private/cursor_shape.h"
#include "host/control.h"
#include "tests/display/display_fixture.h"
#include "tests/support/halt_hook.h"

namespace {

using display_test::alerts;
using display_test::DisplayTest;
using display_test::expected_pixel;
using display_test::TextScreen;

constexpr uint32_t kPoison = 0xFF123456;  // never a palette colour of these tests
using Cell = std::pair<int, int>;         // 0-based column, row

class ProducerTest : public DisplayTest {
  protected:
    TextScreen screen;
    void SetUp() override {
        DisplayTest::SetUp();
        screen.reset();  // after the palettes are made
        show(screen.image);
    }
    // Produces the first, full frame, hands it to the "renderer" and paints it over with
    // kPoison, so that the next frame shows exactly which cells it redrew.
    display_frame* full_frame_then_poison() {
        produce_display_frame();
        renderer_takes_newest();
        display_frame* shown = showing();
        if (shown) std::fill_n(shown->pixels, size_t(shown->width) * shown->height, kPoison);
        return shown;
    }
    static display_frame* showing() {
        for (display_frame& frame : frame_pool) {
            if (frame.state.load() == kFrameShowing) return &frame;
        }
        return nullptr;
    }
    // Cells of a frame that hold anything but kPoison.
    static std::set<Cell> redrawn_cells(const display_frame& frame, int cell_width,
                                        int cell_height) {
        std::set<Cell> cells;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                if (frame.pixels[size_t(y) * frame.width + x] != kPoison) {
                    cells.insert({x / cell_width, y / cell_height});
                }
            }
        }
        return cells;
    }
    // Every pixel of a cell as the font and palette say it must be, cursor not shown.
    ::testing::AssertionResult cell_matches(const display_frame& frame, int column0, int row0,
                                            int blink_phase) {
        const int w = font_width[screen.image.font], h = font_height[screen.image.font];
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t want = expected_pixel(screen, column0, row0, x, y, blink_phase);
                const uint32_t got =
                    frame.pixels[size_t(row0 * h + y) * frame.width + column0 * w + x];
                if (got != want) {
                    return ::testing::AssertionFailure()
                           << "cell " << column0 << "," << row0 << " pixel " << x << "," << y
                           << " is " << std::hex << got << " not " << want;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
    // The rows of a cell painted in a colour that differs from the plain glyph's.
    std::vector<int> cursor_rows_painted(const display_frame& frame, int column0, int row0) {
        const int w = font_width[screen.image.font], h = font_height[screen.image.font];
        std::vector<int> rows;
        for (int y = 0; y < h; ++y) {
            int painted = 0;
            for (int x = 0; x < w; ++x) {
                const uint32_t got =
                    frame.pixels[size_t(row0 * h + y) * frame.width + column0 * w + x];
                painted += got != expected_pixel(screen, column0, row0, x, y, 1);
            }
            if (painted) {
                EXPECT_EQ(painted, w) << "cursor rows cover the whole cell width, row " << y;
                rows.push_back(y);
            }
        }
        return rows;
    }
};

TEST_F(ProducerTest, FirstCallDrawsTheWholePage) {
    screen.print(1, 1, "KELDORA", 0x1E);
    screen.print(70, 25, "\x01\xDB\xB0 end", 0x4F);
    for (int column = 1; column <= 80; ++column)
        screen.put(column, 12, uint8_t(column + 100), uint8_t(column));
    EXPECT_TRUE(produce_display_frame()) << "says it finished a frame";
    display_frame* frame = newest_ready();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 640);
    EXPECT_EQ(frame->height, 400);
    EXPECT_EQ(frame_width.load(), 640);
    EXPECT_EQ(frame_height.load(), 400);
    EXPECT_EQ(frame->sequence.load(), 1u);
    EXPECT_EQ(last_frame_sequence.load(), 1u);
    EXPECT_EQ(next_frame_sequence.load(), 2u);
    EXPECT_TRUE(previous_frame_valid.load());
    EXPECT_TRUE(frame_produced.load());
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column)
            ASSERT_TRUE(cell_matches(*frame, column, row, 0));
    }
    // Row 2 of "K" is E6: yellow at the left edge, the blue background at pixel 3.
    EXPECT_EQ(frame->pixels[2 * 640], 0xFFFFFF55u);
    EXPECT_EQ(frame->pixels[2 * 640 + 3], 0xFF0000AAu);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(ProducerTest, NothingChangedMakesNoFrameButMovesTheSequence) {
    EXPECT_TRUE(produce_display_frame());
    renderer_takes_newest();
    EXPECT_FALSE(produce_display_frame()) << "says it finished none";
    EXPECT_EQ(newest_ready(), nullptr) << "no new frame";
    EXPECT_EQ(last_frame_sequence.load(), 2u) << "the claimed frame's sequence";
    EXPECT_EQ(next_frame_sequence.load(), 3u);
    int free_frames = 0;
    for (display_frame& frame : frame_pool) free_frames += frame.state.load() == kFrameFree;
    EXPECT_EQ(free_frames, 2) << "the claimed frame went back";
}

// Which cells a change redraws: the frame before is poisoned, so only redrawn cells lose it.
TEST_F(ProducerTest, ChangesRedrawOnlyTheirCells) {
    struct Case {
        const char* name;
        void (*change)(TextScreen&);
        std::set<Cell> redrawn;
    };
    const Case cases[] = {
        {"one printed character", [](TextScreen& s) { s.put(5, 3, 'X', 0x07); }, {{4, 2}}},
        {"character and cursor move",
         [](TextScreen& s) {
             s.put(1, 1, 'X', 0x07);
             s.image.cursor_col = 2;
         },
         {{0, 0}, {1, 0}}},
        {"cursor moved by LOCATE",
         [](TextScreen& s) {
             s.image.cursor_col = 40;
             s.image.cursor_row = 12;
         },
         {{0, 0}, {39, 11}}},
        {"attribute only", [](TextScreen& s) { s.cell(80, 25)[1] = 0x70; }, {{79, 24}}},
        {"blink phase turns", [](TextScreen&) { blink_counter = 8; }, {{0, 0}}},
    };
    for (const Case& c : cases) {
        frame_pool_init();
        screen.reset();
        screen.put(10, 10, 'B', 0x8F);  // blinks, but only drawn again when the phase turns
        show(screen.image);
        ASSERT_NE(full_frame_then_poison(), nullptr) << c.name;
        c.change(screen);
        produce_display_frame();
        display_frame* frame = newest_ready();
        ASSERT_NE(frame, nullptr) << c.name;
        std::set<Cell> expected = c.redrawn;
        if (blink_counter.load() & 8) expected.insert({9, 9});
        EXPECT_EQ(redrawn_cells(*frame, 8, 16), expected) << c.name;
        for (const Cell& cell : expected) {
            EXPECT_TRUE(
                cell_matches(*frame, cell.first, cell.second, (blink_counter.load() >> 3) & 1))
                << c.name;
        }
        blink_counter = 0;
    }
}

// Each frame names the frame it was built on and the pixels it changed; a buffer that still
// holds an older picture is brought up to date with the changes made since, and every frame
// must still be the whole page as a full drawing shows it.
TEST_F(ProducerTest, FramesRecordTheirChangesAndCatchUpOlderPictures) {
    ASSERT_TRUE(produce_display_frame());
    renderer_takes_newest();
    struct Step {
        int column, row;  // 1-based cell to write
        PixelRect changed;
    };
    const Step steps[] = {{5, 3, {32, 32, 8, 16}},   {70, 20, {552, 304, 8, 16}},
                          {1, 1, {0, 0, 8, 16}},     {80, 25, {632, 384, 8, 16}},
                          {5, 3, {32, 32, 8, 16}},   {40, 12, {312, 176, 8, 16}}};
    ASSERT_NE(showing(), nullptr);
    uint64_t previous = showing()->sequence.load();
    char code = 'A';
    for (const Step& step : steps) {
        screen.put(step.column, step.row, uint8_t(code++), 0x1E);
        ASSERT_TRUE(produce_display_frame());
        const display_frame* frame = newest_ready();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->base_sequence, previous) << "cell " << step.column << "," << step.row;
        EXPECT_EQ(frame->changed.x, step.changed.x);
        EXPECT_EQ(frame->changed.y, step.changed.y);
        EXPECT_EQ(frame->changed.width, step.changed.width);
        EXPECT_EQ(frame->changed.height, step.changed.height);
        for (int row = 0; row < 25; ++row) {
            for (int column = 0; column < 80; ++column)
                ASSERT_TRUE(cell_matches(*frame, column, row, 0)) << "after " << code - 1;
        }
        previous = frame->sequence.load();
        renderer_takes_newest();
    }
    screen.put(2, 2, 'x', 0x07);
    screen.put(60, 24, 'y', 0x07);
    ASSERT_TRUE(produce_display_frame());
    const PixelRect both = newest_ready()->changed;
    EXPECT_EQ(both.x, 8);
    EXPECT_EQ(both.y, 16);
    EXPECT_EQ(both.width, 60 * 8 - 8);
    EXPECT_EQ(both.height, 24 * 16 - 16) << "the bounds of every cell redrawn";
}

TEST_F(ProducerTest, PaletteChangeRedrawsEveryCell) {
    ASSERT_NE(full_frame_then_poison(), nullptr);
    screen.palette[7] = 0xFF00FF00;
    produce_display_frame();
    display_frame* frame = newest_ready();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(redrawn_cells(*frame, 8, 16).size(), 80u * 25u);
    EXPECT_EQ(frame->base_sequence, 0u) << "a whole new picture";
    EXPECT_EQ(frame->changed.width * frame->changed.height, 640 * 400);
    EXPECT_EQ(frame->pixels[640 * 8 + 8 * 5 + 2], 0xFF000000u) << "black background";
    EXPECT_TRUE(cell_matches(*frame, 5, 0, 0));
}

TEST_F(ProducerTest, MissingPreviousFrameIsAlertedAndThePageDrawnInFull) {
    ASSERT_NE(full_frame_then_poison(), nullptr);
    showing()->state.store(kFrameFree);  // as if the renderer had let go of every picture
    screen.put(1, 1, 'Z', 0x0A);
    produce_display_frame();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0],
              "Text Screen Update: Failed to locate previous frame's data for comparison");
    display_frame* frame = newest_ready();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(redrawn_cells(*frame, 8, 16).size(), 80u * 25u);
}

TEST_F(ProducerTest, CursorShapes) {
    struct Case {
        uint8_t start, stop;
        int font;
        int first, count;  // rows first .. first + count - 1
    };
    const Case cases[] = {
        {0, 7, 16, 0, 16},   // top shape from row 0 down to the last row
        {6, 7, 16, 13, 2},   // bottom shape of 2 rows standing on row 14
        {2, 3, 16, 2, 2},    // top shape from row 2, 2 rows
        {4, 4, 16, 14, 1},   // the default: a line on row 14
        {4, 4, 8, 7, 1},     // ... on the last row of an 8-row cell
        {4, 4, 14, 13, 1},   // ... and of a 14-row cell
        {3, 0, 16, 0, 0},    // stop 0 with start above 0: no cursor
        {0, 0, 16, 0, 1},    // top row only
        {5, 2, 16, 2, 14},   // stop above start: from the stop row down
        {20, 18, 16, 0, 0},  // ... which starts below the cell: nothing
        {1, 1, 16, 1, 1},    // start = stop below 4: that row
        {3, 5, 16, 12, 3},   // bottom shape, 3 rows
        {3, 7, 16, 8, 8},    // lower half
        {3, 7, 14, 7, 7},    // lower half of a 14-row cell
        {2, 4, 16, 12, 3},   // bottom shape, 3 rows
        {2, 9, 16, 2, 14},   // from row 2 down
        {1, 5, 16, 1, 15},   // from the start row down
        {1, 3, 8, 1, 3},     // rows 1 to 3
        {0, 31, 17, 0, 16},  // doubled font: full width is checked by the painted count
    };
    for (const Case& c : cases) {
        const CursorRows rows = cursor_rows(c.start, c.stop, font_height[c.font]);
        EXPECT_EQ(rows.count, c.count) << int(c.start) << "-" << int(c.stop) << " font " << c.font;
        if (c.count) {
            EXPECT_EQ(rows.first, c.first)
                << int(c.start) << "-" << int(c.stop) << " font " << c.font;
        }
        // And on the screen: the cursor cell in its shown phase.
        frame_pool_init();
        screen.reset(c.font >= 15 ? 40 : 80, 25, c.font);
        screen.put(3, 2, ' ', 0x1E);  // blank, so every cursor pixel differs from the glyph
        screen.image.cursor_col = 3;
        screen.image.cursor_row = 2;
        screen.image.cursor_visible = 1;
        screen.image.cursor_start = c.start;
        screen.image.cursor_stop = c.stop;
        blink_counter = 8;
        show(screen.image);
        produce_display_frame();
        display_frame* frame = newest_ready();
        ASSERT_NE(frame, nullptr);
        std::vector<int> expected;
        for (int row = c.first; row < c.first + c.count; ++row) expected.push_back(row);
        EXPECT_EQ(cursor_rows_painted(*frame, 2, 1), expected)
            << int(c.start) << "-" << int(c.stop) << " font " << c.font;
    }
    // The cursor takes the colour of the cell's foreground.
    display_frame* frame = newest_ready();
    EXPECT_EQ(frame->pixels[size_t(16) * frame->width + 2 * 16], default_palette[14]);
}

TEST_F(ProducerTest, CursorBlinksAndHidesWithItsFlag) {
    screen.put(1, 1, 'A', 0x07);
    screen.image.cursor_visible = 1;
    struct Step {
        uint32_t counter;
        uint8_t visible;
        bool frame_expected;
        bool cursor_shown;
    };
    const Step steps[] = {
        {0, 1, true, false},  {7, 1, false, false}, {8, 1, true, true},
        {15, 1, false, true}, {16, 1, true, false}, {24, 0, true, false},
        // Nothing blinks once the cursor is off: a phase flip makes no frame.
        {32, 0, false, false}, {40, 0, false, false},
        // Switching the cursor on shows it at once, in the shown phase.
        {41, 1, true, true},
    };
    for (const Step& s : steps) {
        blink_counter = s.counter;
        screen.image.cursor_visible = s.visible;
        const uint64_t before = next_frame_sequence.load();
        EXPECT_EQ(produce_display_frame(), s.frame_expected) << "counter " << s.counter;
        display_frame* frame = newest_ready();
        EXPECT_EQ(frame && frame->sequence.load() == before, s.frame_expected)
            << "counter " << s.counter;
        if (frame && frame->sequence.load() == before) {
            EXPECT_EQ(!cursor_rows_painted(*frame, 0, 0).empty(), s.cursor_shown)
                << "counter " << s.counter;
        }
        renderer_takes_newest();
    }
}

TEST_F(ProducerTest, WrapPendingCursorShowsOnTheNextRow) {
    struct Case {
        int16_t row;
        uint8_t wrap_pending;
        Cell cursor;
    };
    const Case cases[] = {
        {10, 2, {0, 10}},   // column 1 of row 11
        {25, 2, {79, 24}},  // the last row keeps it
        {10, 1, {79, 9}},   // a plain owed line end leaves it where it is
    };
    for (const Case& c : cases) {
        frame_pool_init();
        screen.reset();
        screen.image.cursor_col = 80;
        screen.image.cursor_row = c.row;
        screen.image.wrap_pending = c.wrap_pending;
        screen.image.cursor_visible = 1;
        blink_counter = 8;
        show(screen.image);
        produce_display_frame();
        display_frame* frame = newest_ready();
        ASSERT_NE(frame, nullptr);
        std::vector<Cell> with_cursor;
        for (int row = 0; row < 25; ++row) {
            for (int column = 0; column < 80; ++column) {
                if (!cursor_rows_painted(*frame, column, row).empty())
                    with_cursor.push_back({column, row});
            }
        }
        EXPECT_EQ(with_cursor, std::vector<Cell>{c.cursor})
            << "row " << c.row << " wrap " << int(c.wrap_pending);
    }
}

// Attribute 0x9E blinks against the cursor: glyph hidden while the cursor shows.
TEST_F(ProducerTest, BlinkingCellPhases) {
    screen.put(5, 5, 'A', 0x9E);
    for (bool blinking : {true, false}) {
        blink_enabled = blinking;
        for (uint32_t counter : {0u, 8u, 16u, 24u}) {
            frame_pool_init();
            blink_counter = counter;
            produce_display_frame();
            display_frame* frame = newest_ready();
            ASSERT_NE(frame, nullptr);
            const int phase = (counter >> 3) & 1;
            EXPECT_TRUE(cell_matches(*frame, 4, 4, phase)) << "counter " << counter;
            std::set<uint32_t> colours;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 8; ++x)
                    colours.insert(frame->pixels[size_t(64 + y) * 640 + 32 + x]);
            }
            std::set<uint32_t> expected = {default_palette[14], default_palette[blinking ? 1 : 9]};
            if (blinking && phase == 1) expected = {default_palette[1]};  // solid blue
            EXPECT_EQ(colours, expected) << "blink " << blinking << " counter " << counter;
        }
    }
}

// With the cursor hidden nothing else would make a frame: the switch itself must, and the
// bit-7 cells then show their high-intensity background (and their glyph again when it comes
// back on in the hidden phase).
TEST_F(ProducerTest, BlinkSwitchChangeMakesAFrameWithTheNewColours) {
    screen.image.cursor_visible = 0;
    screen.put(5, 5, 'A', 0x9E);
    screen.put(6, 5, 'B', 0xC7);
    blink_counter = 8;  // the hidden phase
    const struct Case {
        const char* name;
        bool blinking;
        std::set<uint32_t> first, second;  // colours of the two cells
    } cases[] = {
        {"switched off", false, {default_palette[14], default_palette[9]},
         {default_palette[7], default_palette[12]}},
        {"switched on again", true, {default_palette[1]}, {default_palette[4]}},
    };
    ASSERT_NE(full_frame_then_poison(), nullptr);
    for (const Case& c : cases) {
        blink_enabled = c.blinking;
        produce_display_frame();
        display_frame* frame = newest_ready();
        ASSERT_NE(frame, nullptr) << c.name << ": no frame";
        for (const auto& [column, want] : {std::pair{4, c.first}, std::pair{5, c.second}}) {
            std::set<uint32_t> colours;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 8; ++x)
                    colours.insert(frame->pixels[size_t(64 + y) * 640 + column * 8 + x]);
            }
            EXPECT_EQ(colours, want) << c.name << ", column " << column;
        }
        renderer_takes_newest();
        produce_display_frame();
        EXPECT_EQ(newest_ready(), nullptr) << c.name << ": an unchanged screen made a frame";
    }
    blink_enabled = true;
}

TEST_F(ProducerTest, DoubledFontCellsAreSixteenPixelsWide) {
    frame_pool_init();
    screen.reset(40, 25, 17);
    screen.put(40, 25, 'W', 0x0F);
    show(screen.image);
    produce_display_frame();
    display_frame* frame = newest_ready();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 640);
    EXPECT_EQ(frame->height, 400);
    EXPECT_TRUE(cell_matches(*frame, 39, 24, 0));
}

TEST_F(ProducerTest, SoftwarePageNotShownMakesNoFrameOnceValid) {
    layer_order[kSoftwareLayer] = 0;
    produce_display_frame();
    ASSERT_NE(newest_ready(), nullptr) << "the first frame is always drawn";
    renderer_takes_newest();
    screen.put(1, 1, 'Q', 0x07);
    produce_display_frame();
    EXPECT_EQ(newest_ready(), nullptr);
}

// Claiming: a free frame (the highest-numbered) beats any ready one; else the oldest ready.
TEST_F(ProducerTest, FramePoolClaims) {
    struct Case {
        const char* name;
        int32_t states[3];
        uint64_t sequences[3];
        int claimed;  // -1: none, with the alert
    };
    const Case cases[] = {
        {"all free", {1, 1, 1}, {0, 0, 0}, 2},
        {"free beats ready", {1, 3, 3}, {0, 5, 6}, 0},
        {"last free wins", {1, 4, 1}, {0, 5, 0}, 2},
        {"oldest ready", {3, 3, 3}, {7, 5, 6}, 1},
        {"oldest ready beside the shown one", {3, 4, 3}, {8, 9, 7}, 2},
        {"none", {4, 2, 4}, {3, 4, 5}, -1},
    };
    for (const Case& c : cases) {
        frame_pool_init();
        alerts.clear();
        for (int i = 0; i < 3; ++i) {
            frame_pool[i].state.store(c.states[i]);
            frame_pool[i].sequence.store(c.sequences[i]);
        }
        next_frame_sequence = 10;
        screen.put(1, 1, 'N', 0x07);  // something to draw, so the claimed frame is finished
        EXPECT_EQ(produce_display_frame(), c.claimed >= 0) << c.name;
        if (c.claimed < 0) {
            EXPECT_EQ(
                alerts,
                std::vector<std::string>{"Software frame buffer: Failed to find available frame"})
                << c.name;
            EXPECT_EQ(next_frame_sequence.load(), 10u) << c.name;
            EXPECT_EQ(last_frame_sequence.load(), 0u) << c.name;
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(frame_pool[i].state.load(), c.states[i]) << c.name;
            continue;
        }
        EXPECT_TRUE(alerts.empty()) << c.name;
        EXPECT_EQ(frame_pool[c.claimed].state.load(), kFrameReady) << c.name;
        EXPECT_EQ(frame_pool[c.claimed].sequence.load(), 10u) << c.name;
        EXPECT_EQ(last_frame_sequence.load(), 10u) << c.name;
    }
}

TEST_F(ProducerTest, NoDisplayImageGivesTheFrameBack) {
    display_image.store(nullptr);
    produce_display_frame();
    EXPECT_EQ(newest_ready(), nullptr);
    EXPECT_EQ(last_frame_sequence.load(), 1u);
    for (display_frame& frame : frame_pool) EXPECT_EQ(frame.state.load(), kFrameFree);
}

TEST_F(ProducerTest, UnknownFontOrMissingCellsMakeNoFrame) {
    screen.image.font = 40;  // a loaded font: not drawn by the built-in producer
    produce_display_frame();
    EXPECT_EQ(newest_ready(), nullptr);
    screen.image.font = -3;
    produce_display_frame();
    EXPECT_EQ(newest_ready(), nullptr);
    screen.image.font = 16;
    screen.image.pixels = nullptr;
    produce_display_frame();
    EXPECT_EQ(newest_ready(), nullptr);
    EXPECT_FALSE(previous_frame_valid.load());
}

TEST_F(ProducerTest, HiddenScreenPauseAndOneMoreFrame) {
    screen_hidden = true;
    EXPECT_FALSE(produce_display_frame());
    EXPECT_TRUE(frame_produced.load());
    EXPECT_EQ(last_frame_sequence.load(), 0u) << "no frame claimed";
    screen_hidden = false;

    for (const int32_t rebuilding : {1, 2}) {
        screen_change_state = rebuilding;
        EXPECT_FALSE(produce_display_frame());
        EXPECT_EQ(last_frame_sequence.load(), 0u) << "no frame while pages are rebuilt";
        EXPECT_EQ(page_readers.load(), 0);
    }
    screen_change_state = 0;

    auto_display = -1;
    EXPECT_TRUE(produce_display_frame());
    EXPECT_EQ(auto_display.load(), 0);
    EXPECT_NE(newest_ready(), nullptr);
}

// Graphics pages ---------------------------------------------------------------------------

struct GraphicsPage {
    std::vector<uint8_t> pixels;
    uint32_t palette[256] = {};
    screen_image image{};
    GraphicsPage(int width, int height, uint16_t mode, uint8_t bits_per_pixel) {
        image.valid = 1;
        image.width = uint16_t(width);
        image.height = uint16_t(height);
        image.mode = mode;
        image.bits_per_pixel = bits_per_pixel;
        image.bytes_per_pixel = bits_per_pixel == 32 ? 4 : 1;
        image.font = 16;
        pixels.resize(size_t(width) * height * image.bytes_per_pixel);
        image.pixels = pixels.data();
        image.palette = bits_per_pixel == 32 ? nullptr : palette;
        reset_palette(&image);
    }
};

TEST_F(ProducerTest, PaletteGraphicsFrames) {
    GraphicsPage page(320, 200, 13, 8);
    page.pixels[0] = 40;    // red
    page.pixels[321] = 15;  // white
    show(page.image);
    produce_display_frame();
    display_frame* frame = newest_ready();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 320);
    EXPECT_EQ(frame->height, 200);
    EXPECT_EQ(frame->pixels[0], 0xFFFF0000u);
    EXPECT_EQ(frame->pixels[321], 0xFFFFFFFFu);
    EXPECT_EQ(frame->pixels[1], 0xFF000000u);
    renderer_takes_newest();

    produce_display_frame();
    EXPECT_EQ(newest_ready(), nullptr) << "unchanged";
    page.palette[0] = 0xFF0000FF;
    produce_display_frame();
    ASSERT_NE(newest_ready(), nullptr) << "palette changed";
    EXPECT_EQ(newest_ready()->pixels[1], 0xFF0000FFu);
    renderer_takes_newest();
    force_full_frame = true;
    produce_display_frame();
    ASSERT_NE(newest_ready(), nullptr) << "forced";
    EXPECT_FALSE(force_full_frame.load()) << "cleared by the finished frame";
}

TEST_F(ProducerTest, ModeTenPseudoColoursFollowTheClockPhase) {
    GraphicsPage page(640, 350, 10, 2);
    page.pixels[0] = 3;    // attribute 3: pseudo-colour 8, always high
    page.pixels[1] = 1;    // attribute 1: pseudo-colour 4, always on
    page.palette[6] = 99;  // out of the table: shown as the highest pseudo-colour
    page.pixels[2] = 2;
    show(page.image);
    produce_display_frame();
    display_frame* frame = newest_ready();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pixels[0] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(frame->pixels[1] & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(frame->pixels[2] & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ProducerTest, TrueColourFrames) {
    GraphicsPage page(64, 32, 32, 32);
    const uint32_t colour = 0xFF336699;
    std::memcpy(&page.pixels[4 * 65], &colour, 4);
    show(page.image);
    produce_display_frame();
    display_frame* frame = newest_ready();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->pixels[65], colour);
    EXPECT_EQ(frame_width.load(), 64);
    renderer_takes_newest();
    produce_display_frame();
    EXPECT_EQ(newest_ready(), nullptr) << "same pixels as the frame on show";
    page.pixels[0] = 1;
    produce_display_frame();
    ASSERT_NE(newest_ready(), nullptr);
    EXPECT_EQ(newest_ready()->pixels[0], 1u);
}

// A picture too big for a frame buffer is given back, and the next one is drawn in full.
TEST_F(ProducerTest, FrameThatCannotBeAllocatedIsGivenBack) {
    screen_image huge{};
    huge.valid = 1;
    huge.width = huge.height = 65535;
    huge.mode = 32;
    huge.bits_per_pixel = 32;
    huge.bytes_per_pixel = 4;
    uint8_t pixel[4] = {};
    huge.pixels = pixel;  // never read: the size is refused first
    show(huge);
    EXPECT_FALSE(produce_display_frame());
    EXPECT_EQ(newest_ready(), nullptr);
    EXPECT_FALSE(previous_frame_valid.load());
    for (display_frame& frame : frame_pool) EXPECT_EQ(frame.state.load(), kFrameFree);
    show(screen.image);
    produce_display_frame();
    EXPECT_NE(newest_ready(), nullptr);
}

// Explicit requests ------------------------------------------------------------------------

TEST_F(ProducerTest, DisplayNowProducesDirectlyWhenFramesAreOnRequest) {
    auto_display = 0;
    display_now();
    EXPECT_NE(newest_ready(), nullptr);
    EXPECT_EQ(auto_display.load(), 0);
    renderer_takes_newest();
    screen.put(2, 2, 'W', 0x07);
    wait_for_frame();
    EXPECT_NE(newest_ready(), nullptr);
}

TEST_F(ProducerTest, DisplayNowHandsOverToTheRefreshThread) {
    std::atomic<bool> stop{false};
    std::thread refresh([&] {
        while (!stop) {
            if (auto_display.load() != 0) produce_display_frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    display_now();
    EXPECT_EQ(auto_display.load(), 0) << "from now on frames only on request";
    stop = true;
    refresh.join();
    EXPECT_NE(newest_ready(), nullptr);
}

TEST_F(ProducerTest, WaitsParkTheProgramThreadAtShutdown) {
    set_halt_program_hook(throw_halted);
    exit_in_progress = 1;  // the refresh thread produces no more frames
    EXPECT_THROW(display_now(), ProgramHalted);
    auto_display = 1;
    EXPECT_THROW(wait_for_frame(), ProgramHalted);
    set_halt_program_hook(nullptr);
    control_reset_for_tests();
}

}  // namespace
