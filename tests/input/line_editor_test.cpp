// INPUT's line editor: echo, redraw after refused keys and backspace, settings, stopping.
#include <atomic>
#include <chrono>
#include <thread>

#include "input_fixture.h"
#include "numbers/numbers.h"

namespace {

// Feeds scripted keys to INPUT and compares what the 80-column screen shows with what the target
// holds. Apart from the seed prompt, a test first puts a target into slot 1, prepares the cursor,
// images or frame state, and then runs the line through input() or input_line(). State that exists
// just while INPUT waits for a key is checked from the before_each_key() hook, because it is put
// back by the time the call returns. The two tests with frames off add a second thread, one to
// produce the frame and one to end an unwanted wait.
struct ProgramHalted {};
[[noreturn]] void throw_halted() { throw ProgramHalted{}; }

class LineEditorTest : public InputTest {
  protected:
    string_desc* string_target() {
        string_desc* target = string_new(0, false);
        input_targets[1] = target;
        input_types[1] = kInputString;
        return target;
    }
};

// A refused key at the end of a full row must leave the owed line end in place: the next key
// goes to the next row, and column 80 keeps its character.
TEST_F(LineEditorTest, RefusedKeyAtTheRowEndKeepsTheOwedLineEnd) {
    string_target();
    print("? ");
    // The prompt's 2 columns and 78 x fill row 1 exactly. The comma is refused because there is
    // one target, so y is the first character on row 2.
    input(std::string(78, 'x') + ",y");
    EXPECT_EQ(row_text(1), "? " + std::string(78, 'x'));
    EXPECT_EQ(row_text(2), "y");
}

TEST_F(LineEditorTest, BackspaceAfterAWrappedLine) {
    string_desc* target = string_target();
    print("? ");
    // 2 + 85 columns put 7 x on row 2. Three backspaces leave 4 before the z, and the length is 85
    // - 3 + 1 = 83.
    input(std::string(85, 'x') + "\b\b\bz");
    EXPECT_EQ(row_text(1), "? " + std::string(78, 'x'));
    EXPECT_EQ(row_text(2), "xxxxz");
    EXPECT_EQ(target->len, 83);
}

TEST_F(LineEditorTest, BackspaceBackToTheRowEnd) {
    string_target();
    // The 81st x is alone on row 2. Erasing it must bring back the full row with its line end
    // still owed, or q would not start row 2.
    input(std::string(81, 'x') + "\bq");
    EXPECT_EQ(row_text(1), std::string(80, 'x'));
    EXPECT_EQ(row_text(2), "q");
}

TEST_F(LineEditorTest, RedrawRepeatsTheScrollOfTheTypedLine) {
    string_target();
    const int bottom = dest().view_bottom;
    print("top");
    dest().cursor_col = 75;
    dest().cursor_row = static_cast<int16_t>(bottom);
    // From column 75, abcdef fills the bottom row and ghij scrolls it up by one. A redraw after a
    // backspace must allow for that scroll, or abcdef would not stay on the row just above the
    // bottom.
    input("abcdefghij\b\bz");
    EXPECT_EQ(row_text(bottom - 1), std::string(74, ' ') + "abcdef");
    EXPECT_EQ(row_text(bottom), "ghz");
    EXPECT_EQ(row_text(1), "") << "scrolled once: the top row went";
}

TEST_F(LineEditorTest, ExtendedAndEmptyKeysDoNothing) {
    string_desc* target = string_target();
    type_key(kUp);
    type_key(extended_key(75));
    type_key("");
    input("a");
    EXPECT_EQ(text_of(target), "a");
    EXPECT_EQ(typed_line(), "a");
}

TEST_F(LineEditorTest, StopWhileWaitingReturnsAtOnce) {
    int16_t value = 5;
    input_targets[1] = &value;
    input_types[1] = 16;
    type_keys("12");
    input_line(1, 1);
    EXPECT_TRUE(ran_out());
    // No Enter was typed, so 12 shows that the target is stored as keys arrive and not at the end
    // of the line.
    EXPECT_EQ(value, 12);
    EXPECT_EQ(dest().cursor_row, 1) << "no line end";
}

TEST_F(LineEditorTest, PendingErrorOrBadCountReadsNothing) {
    int16_t value = 5;
    input_targets[1] = &value;
    input_types[1] = 16;
    type_keys("7\r");
    runtime_error(6);
    input_line(1, 1);
    EXPECT_EQ(value, 5);
    // Clears the 6, so that the 5 expected next can come only from the bad count.
    errors_reset_for_tests();
    input_line(0, 1);
    EXPECT_EQ(pending_error, 5);
    errors_reset_for_tests();
    input_line(kMaxInputTargets + 1, 1);
    EXPECT_EQ(pending_error, 5);
    EXPECT_EQ(value, 5);
}

TEST_F(LineEditorTest, SettingsComeBackAndSnapshotsAreFreed) {
    string_target();
    const int32_t other = new_image(80, 25, 0, 1);
    // Source and destination must differ beforehand, or a source left changed by INPUT would go
    // unnoticed.
    set_source(other);
    dest().cursor_visible = 0;
    auto valid_images = [] {
        int32_t count = 0;
        for (int32_t slot = 0; slot < image_slot_count(); ++slot)
            count += image_at_slot(slot)->valid;
        return count;
    };
    // Counted after the extra image is made, so a higher count at the end means INPUT kept an
    // image of its own.
    const int32_t images_before = valid_images();
    before_each_key() = [] {
        EXPECT_EQ(dest().cursor_visible, 1);
        EXPECT_EQ(get_source(), get_destination());
        EXPECT_EQ(auto_display.load(), 1);
    };
    input("ab\b");
    input("c");
    EXPECT_EQ(dest().cursor_visible, 0);
    EXPECT_EQ(get_source(), other);
    EXPECT_EQ(valid_images(), images_before);
}

// With frames off, INPUT asks for one frame of the finished line and waits for it.
TEST_F(LineEditorTest, OneFrameOfTheFinishedLineWhenFramesAreOff) {
    string_target();
    auto_display = 0;
    std::atomic<bool> frame_made{false};
    // Plays the display's part: INPUT sets auto_display to -1 to ask for one frame, and setting it
    // back to 0 reports the frame as made.
    std::thread producer([&] {
        while (auto_display.load() != -1) std::this_thread::yield();
        frame_made = true;
        auto_display = 0;
    });
    input("ok");
    producer.join();
    EXPECT_TRUE(frame_made.load());
    EXPECT_EQ(auto_display.load(), 0);
}

// A hidden screen gets no frames, so with frames off INPUT must not wait for one after Enter.
// No producer runs here: a wait could only end through the shutdown, which the watchdog
// starts after a while.
TEST_F(LineEditorTest, NoFrameWaitOnAHiddenScreen) {
    string_target();
    auto_display = 0;
    screen_hidden = true;
    // Throwing from the halt hook unwinds out of input(), so a halt becomes a failed expectation
    // and the test can still join its thread.
    set_halt_program_hook(throw_halted);
    std::atomic<bool> returned{false};
    std::thread watchdog([&] {
        for (int ms = 0; ms < 5000 && !returned; ++ms)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!returned) exit_in_progress = 1;
    });
    bool halted = false;
    try {
        input("ok");
    } catch (const ProgramHalted&) {
        halted = true;
    }
    // Ends the watchdog's polling early; otherwise the join would last the full 5000 rounds.
    returned = true;
    watchdog.join();
    set_halt_program_hook(nullptr);
    screen_hidden = false;
    EXPECT_FALSE(halted) << "INPUT waited for a frame until the shutdown parked it";
    EXPECT_EQ(exit_in_progress.load(), 0) << "INPUT waited for a frame until the shutdown";
    EXPECT_EQ(auto_display.load(), 0);
}

TEST_F(LineEditorTest, GraphicsDestinationGetsASteadyCellCursor) {
    set_screen_mode(13, 0, 0, 0, 0, 1);
    ASSERT_FALSE(dest().text);
    string_target();
    const uint8_t fg = static_cast<uint8_t>(dest().fg_color);
    const int32_t glyph_w = font_width[dest().font], glyph_h = font_height[dest().font];
    auto cell_is = [&](int column, uint8_t value) {
        for (int y = 0; y < glyph_h; ++y) {
            for (int x = 0; x < glyph_w; ++x) {
                // Columns count from 1: with glyphs 8 wide, column 2 starts at pixel 8.
                const int px = (column - 1) * glyph_w + x;
                if (dest().pixels[y * dest().width + px] != value) return false;
            }
        }
        return true;
    };
    int checks = 0;
    before_each_key() = [&] {
        ++checks;
        EXPECT_TRUE(cell_is(dest().cursor_col, fg)) << "cursor drawn while waiting";
    };
    input("");
    // Proves that the hook ran, since its cursor check would otherwise pass by never being made.
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(cell_is(1, 0)) << "cursor removed after the key";
}

TEST_F(LineEditorTest, RandomizeAsksForTheSeed) {
    numbers_reset_for_tests();
    rnd_state = 0x123456;
    type_keys("-1\r");
    ask_random_seed();
    EXPECT_EQ(row_text(1), "Random-number seed (-32768 to 32767)? -1");
    // The seed replaces the upper two bytes and keeps the lowest: -1 is 0xFFFF in 16 bits, so
    // 0x123456 becomes 0xFFFF56.
    EXPECT_EQ(rnd_state, 0xFFFF56u);
    EXPECT_EQ(dest().cursor_row, 2);
}

}  // namespace
