// SCREEN and WIDTH: modes, rebuilds, text page geometry, page changes and their errors.
#include <atomic>
#include <chrono>
#include <thread>

#include "console/private/image_store.h"
#include "console_fixture.h"
#include "display/frame_control.h"
#include "display/frame_pool.h"
#include "display/renderer.h"

// Switches screens with set_screen_mode and set_width, then checks the page that results: its
// geometry, font, colours, memory, handle and any pending error. The tests that loop over a table
// call console_init before each case, so that no case builds on the page the last one left. The
// later tests follow a page's life: pages made on demand, a program's own image used as the
// screen, and rebuilds while other threads read. Those threaded tests set display_started by hand
// and expect screen_change_state to be back at 0 once a rebuild is over.
TEST_F(ConsoleTest, GraphicsModesBuildTheirPageZero) {
    struct Case {
        int mode, width, height, font, rows;
        uint32_t fg;
    };
    const Case cases[] = {
        {1, 320, 200, 8, 25, 3},   {2, 640, 200, 8, 25, 1},    {7, 320, 200, 8, 25, 15},
        {8, 640, 200, 8, 25, 15},  {9, 640, 350, 14, 25, 15},  {10, 640, 350, 14, 25, 3},
        {11, 640, 480, 16, 30, 1}, {12, 640, 480, 16, 30, 15}, {13, 320, 200, 8, 25, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "SCREEN " << c.mode);
        console_init();
        set_screen_mode(c.mode, 0, 0, 0, 0, 1);
        ASSERT_EQ(pending_error, 0);
        const screen_image& page = dest();
        EXPECT_EQ(page.mode, c.mode);
        EXPECT_EQ(page.width, c.width);
        EXPECT_EQ(page.height, c.height);
        EXPECT_EQ(page.font, c.font);
        EXPECT_EQ(page.fg_color, c.fg);
        // The bottom view row counts from 0, and the row count is the height divided by the font:
        // 350 / 14 gives 25 rows and a bottom of 24, 480 / 16 gives 30 and 29.
        EXPECT_EQ(page.view_bottom, c.rows - 1);
        EXPECT_EQ(page.text, 0);
        EXPECT_EQ(page.graphics.viewport_x2, c.width - 1);
        EXPECT_EQ(display_image.load(), destination_image);
        EXPECT_EQ(page_count(), 1);
        EXPECT_EQ(default_screen_pending, 0);
    }
}

TEST_F(ConsoleTest, Mode13LivesInGraphicsMemory) {
    // The marker goes in before the switch, so the 0 read back afterwards proves that the switch
    // cleared the memory and not that it happened to be empty.
    low_memory[kGraphicsMemory + 100] = 0x55;
    set_screen_mode(13, 0, 0, 0, 0, 1);
    EXPECT_EQ(dest().pixels, low_memory + kGraphicsMemory);
    EXPECT_EQ(low_memory[kGraphicsMemory + 100], 0) << "cleared";
}

TEST_F(ConsoleTest, ScreenErrorsChangeNothing) {
    struct Case {
        const char* name;
        // passed is a bit mask of the arguments that count as given: 1 the mode, 4 the active
        // page, 8 the visual page. A bad page number therefore needs its own bit, as in 1 + 4 = 5
        // for the active page and 1 + 8 = 9 for the visual one.
        int mode, active, visual, passed, error;
    };
    const Case cases[] = {
        {"SCREEN 4", 4, 0, 0, 1, 5},
        {"SCREEN 3", 3, 0, 0, 1, 5},
        {"SCREEN 6", 6, 0, 0, 1, 5},
        {"SCREEN 14", 14, 0, 0, 1, 5},
        {"SCREEN -99 (no image)", -99, 0, 0, 1, 258},
        {"negative active page", 0, -1, 0, 5, 5},
        {"negative visual page", 0, 0, -1, 9, 5},
        {"page beyond the table", 0, 1 << 20, 0, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console_init();
        print("still here");
        set_screen_mode(c.mode, 0, c.active, c.visual, 0, c.passed);
        EXPECT_EQ(pending_error, c.error);
        // Handles of screen pages are negated slot numbers, so -2 is the start page in slot 2. The
        // same handle and the same text after the error show that no page was rebuilt.
        EXPECT_EQ(get_destination(), -2);
        EXPECT_EQ(get_display(), -2);
        EXPECT_EQ(row_text(1), "still here");
        // The expected error is taken away here so that it cannot be mistaken for the result of
        // the next case.
        errors_reset_for_tests();
    }
}

TEST_F(ConsoleTest, ScreenZeroOnTheTextScreenChangesNothing) {
    print("text");
    set_screen_mode(0, 0, 0, 0, 0, 1);
    EXPECT_EQ(get_destination(), -2);
    EXPECT_EQ(row_text(1), "text");
    EXPECT_EQ(default_screen_pending, 1) << "mode 0 alone keeps the start screen's chance";
    // 5 is the mode plus the active page: naming a page, even page 0, is enough to end the pending
    // start screen, though the mode and page stay the same.
    set_screen_mode(0, 0, 0, 0, 0, 5);
    EXPECT_EQ(default_screen_pending, 0);
}

TEST_F(ConsoleTest, TextScreenAfterAGraphicsScreenKeepsItsTextGeometry) {
    struct Case {
        const char* name;
        int mode, columns, rows;
        int text_columns, text_rows, text_font;
    };
    const Case cases[] = {
        {"mode 12 (80 x 30)", 12, 0, 0, 80, 25, 16},
        {"mode 10 at 80 x 43", 10, 80, 43, 80, 43, 8},
        {"mode 12 at 80 x 60", 12, 80, 60, 80, 25, 16},
        {"mode 13 (40 x 25)", 13, 0, 0, 40, 25, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console_init();
        set_screen_mode(c.mode, 0, 0, 0, 0, 1);
        // Zero columns in the table means no WIDTH before the return to text. The 3 passes both
        // columns and rows. The tall row count is not kept in every case: 43 rows survive the
        // return, 60 fall back to 25.
        if (c.columns) set_width(0, c.columns, c.rows, 3);
        ASSERT_EQ(pending_error, 0);
        set_screen_mode(0, 0, 0, 0, 0, 1);
        EXPECT_EQ(dest().width, c.text_columns);
        EXPECT_EQ(dest().height, c.text_rows);
        EXPECT_EQ(dest().font, c.text_font);
    }
}

TEST_F(ConsoleTest, GraphicsScreenAfterATallTextScreenUsesSmallGlyphs) {
    set_width(0, 80, 43, 3);
    set_screen_mode(9, 0, 0, 0, 0, 1);
    // 43 rows do not fit 350 lines with the 14-line font (43 x 14 = 602), but they do with the
    // 8-line one (43 x 8 = 344), which leaves the bottom view row at 42.
    EXPECT_EQ(dest().font, 8);
    EXPECT_EQ(dest().view_bottom, 42);
}

TEST_F(ConsoleTest, TextPageSpacing) {
    struct Case {
        const char* name;
        // page_bytes is the distance between pages, not always the size of one: 80 x 25 needs 4000
        // bytes but is spaced at 4096, and 40 x 25 needs 2000 but is spaced at 2048. The other
        // sizes are packed at columns x rows x 2, such as 80 x 43 x 2 = 6880.
        int columns, rows, font, page_bytes, pages_in_memory;
    };
    const Case cases[] = {
        {"80 x 25", 80, 25, 16, 4096, 8},   {"40 x 25", 40, 25, 17, 2048, 8},
        {"80 x 43", 80, 43, 14, 6880, 8},   {"80 x 50", 80, 50, 8, 8000, 8},
        {"40 x 50", 40, 50, 9, 4000, 8},    {"80 x 60", 80, 60, 8, 9600, 6},
        {"132 x 60", 132, 60, 8, 15840, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console_init();
        set_width(0, c.columns, c.rows, 3);
        ASSERT_EQ(pending_error, 0);
        EXPECT_EQ(dest().font, c.font);
        for (int page = 0; page < 8; ++page) {
            const screen_image* image = image_at_slot(get_page_image(page));
            EXPECT_EQ(image->width, c.columns);
            EXPECT_EQ(image->height, c.rows);
            // Eight pages of 8000 bytes take 64000 and all lie in text memory; of the 9600-byte
            // pages only six do (57600), as a seventh would reach 67200.
            uint8_t* in_memory = low_memory + kTextMemory + page * c.page_bytes;
            if (page < c.pages_in_memory) {
                EXPECT_EQ(image->pixels, in_memory) << "page " << page;
            } else {
                // A page past that limit still exists, with pixels outside low memory, and starts
                // out blank: a space in attribute 7.
                EXPECT_FALSE(image->pixels >= low_memory &&
                             image->pixels < low_memory + kLowMemorySize)
                    << "page " << page;
                EXPECT_EQ(image->pixels[0], ' ');
                EXPECT_EQ(image->pixels[1], 7);
            }
        }
    }
}

TEST_F(ConsoleTest, WidthErrors) {
    struct Case {
        const char* name;
        // Here passed has 1 for columns and 2 for rows. Device 0 is the screen and 2 the printer,
        // which takes a width but no rows.
        int screen_mode, device, columns, rows, passed;
    };
    const Case cases[] = {
        {"nothing passed", 0, 0, 80, 25, 0},
        {"columns 0", 0, 0, 0, 25, 1},
        {"rows -1", 0, 0, 80, -1, 2},
        {"columns beyond 16 bits", 0, 0, 40000, 25, 1},
        {"device 1", 0, 1, 80, 25, 1},
        {"printer width 0", 0, 2, 0, 0, 1},
        {"printer width 256", 0, 2, 256, 0, 1},
        {"printer rows", 0, 2, 80, 10, 3},
        {"graphics 60 columns", 12, 0, 60, 0, 1},
        {"graphics 33 rows", 12, 0, 0, 33, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console_init();
        set_screen_mode(c.screen_mode, 0, 0, 0, 0, 1);
        // Read after the mode switch, because the graphics cases have a screen of their own by
        // then; the failed WIDTH must leave that one in place.
        int32_t slot = get_destination();
        set_width(c.device, c.columns, c.rows, c.passed);
        EXPECT_EQ(pending_error, 5);
        EXPECT_EQ(get_destination(), slot);
        errors_reset_for_tests();
    }
}

TEST_F(ConsoleTest, WidthOnGraphicsPagesPicksAFontOrATextScreen) {
    set_screen_mode(12, 0, 0, 0, 0, 1);
    set_width(0, 80, 60, 3);
    EXPECT_EQ(dest().font, 8);
    EXPECT_EQ(dest().view_bottom, 59);
    // Only the columns bit is set, so the 0 for rows is ignored rather than refused.
    set_width(0, 80, 0, 1);
    EXPECT_EQ(dest().font, 8) << "columns alone keep the font";
    // 40 columns by 25 rows turns the graphics page into a text screen, with the same font 17 that
    // a 40 x 25 text page has.
    set_width(0, 40, 25, 3);
    EXPECT_EQ(dest().text, 1);
    EXPECT_EQ(dest().width, 40);
    EXPECT_EQ(dest().font, 17);
}

TEST_F(ConsoleTest, WidthResizesA32BitScreenInPlace) {
    int32_t handle = new_image(320, 200, 32, 1);
    set_screen_mode(handle, 0, 0, 0, 0, 1);
    set_colors(0xFF00FF00, 0xFF0000FF, 0, 3);
    // The new size comes from 8 x 16 cells: 50 x 8 = 400 wide and 20 x 16 = 320 high. The handle
    // and the foreground colour set above must outlive the resize.
    set_width(0, 50, 20, 3);
    EXPECT_EQ(get_destination(), handle);
    EXPECT_EQ(dest().width, 400);
    EXPECT_EQ(dest().height, 320);
    EXPECT_EQ(dest().fg_color, 0xFF00FF00);
    EXPECT_EQ(dest().view_bottom, 19);
}

TEST_F(ConsoleTest, ActiveAndVisualPages) {
    set_colors(14, 1, 0, 3);
    set_screen_mode(0, 0, 1, 0, 0, 4 | 8);
    EXPECT_EQ(get_destination(), -get_page_image(1));
    EXPECT_EQ(get_source(), -get_page_image(1));
    EXPECT_EQ(get_display(), -get_page_image(0));
    EXPECT_EQ(dest().fg_color, 7u) << "the new active page starts in its mode's colours";
    print("on page 1");
    EXPECT_EQ(row_text(1, image_at_slot(get_page_image(0))), "");
    // Without the visual bit (8) the display moves along with the active page, unlike the call
    // above, which kept page 0 on show.
    set_screen_mode(0, 0, 2, 0, 0, 4);
    EXPECT_EQ(get_display(), -get_page_image(2)) << "the visual page follows the active page";
}

TEST_F(ConsoleTest, PagesMadeOnDemandSharePageZerosPalette) {
    set_screen_mode(12, 0, 0, 0, 0, 1);
    screen_image* page1 = image_at_slot(get_page_image(1));
    EXPECT_EQ(page1->palette, dest().palette);
    // Both pages hold the same palette pointer, so a write through one shows in the other, and the
    // palette must be freed just once when the pages go.
    page1->palette[3] = 0xFF123456;
    EXPECT_EQ(dest().palette[3], 0xFF123456u);
    EXPECT_EQ(page_count(), 2);
    EXPECT_TRUE(page1->flags & kScreenPage);
    set_screen_mode(0, 0, 0, 0, 0, 1);  // frees page 1 and then page 0 with the palette
    EXPECT_EQ(pending_error, 0);
}

TEST_F(ConsoleTest, AnImageMadeTheScreenSurvivesTheNextScreen) {
    int32_t handle = new_image(100, 50, 256, 1);
    set_screen_mode(handle, 0, 0, 0, 0, 1);
    EXPECT_EQ(get_display(), handle);
    // A page table entry is a slot and a handle is its negative, hence the sign change.
    EXPECT_EQ(get_page_image(0), -handle);
    free_image(handle, 1);
    EXPECT_EQ(pending_error, 5) << "the screen cannot be freed";
    errors_reset_for_tests();
    set_screen_mode(0, 0, 0, 0, 0, 1);
    EXPECT_EQ(dest().mode, 0);
    const screen_image* image = image_at_slot(-handle);
    EXPECT_TRUE(image->valid);
    // Leaving the screen only takes the screen page mark off the image. It stays valid and belongs
    // to the program again, so the free that was refused above now succeeds.
    EXPECT_FALSE(image->flags & kScreenPage);
    free_image(handle, 1);
    EXPECT_EQ(pending_error, 0);
}

TEST_F(ConsoleTest, ScreenWithAFreedHandleIsInvalidHandle) {
    int32_t handle = new_image(10, 10, 13, 1);
    free_image(handle, 1);
    set_screen_mode(handle, 0, 0, 0, 0, 1);
    EXPECT_EQ(pending_error, 258);
}

// Stands in for the threads that read pages beside the program thread, flat out until
// stopped: the refresh thread's blink check on one, the frame producer on another (the
// terminal reads pages from two threads too).
class PageReaders {
  public:
    PageReaders()
        : blink_checker_([this] {
              while (!stop_) {
                  // Only calls that return true are counted, so a count above 0 shows that a
                  // blinking page was really read.
                  if (visible_page_blinks()) ++blink_checks_;
              }
          }),
          producer_([this] {
              while (!stop_) {
                  if (produce_display_frame()) ++frames_;
              }
          }) {}
    // Must be called once before the object goes: destroying a std::thread that has not been
    // joined ends the process.
    void finish() {
        stop_ = true;
        blink_checker_.join();
        producer_.join();
    }
    int frames() const { return frames_; }
    int blink_checks() const { return blink_checks_; }

  private:
    // Members are initialised in the order declared, so the flag and the counters have to stand
    // before the threads, which use them as soon as they start.
    std::atomic<bool> stop_{false};
    std::atomic<int> frames_{0}, blink_checks_{0};
    std::thread blink_checker_, producer_;
};

// Rebuilds free the pages (the records are cleared, pixels of their own freed) while the
// readers run flat out, with blinking text so that the blink check reads every cell. A rebuild
// that let a reader in would crash here or be reported by the sanitizers.
TEST_F(ConsoleTest, RebuildsNeverFreeAPageThatAnotherThreadReads) {
    frame_pool_init();
    for (int i = 0; i < 4; ++i) layer_order[i].store(i + 1);
    display_started = 1;
    auto_display = 1;
    PageReaders readers;
    // The loop stops at the first error, which leaves it in pending_error for the check below. The
    // width and height choices repeat every six rounds: 80 x 50, 40 x 25, 80 x 25, 40 x 50, 80 x
    // 25, 40 x 25.
    for (int i = 0; i < 400 && pending_error == 0; ++i) {
        if (i % 50 == 25) set_screen_mode(12, 0, 0, 0, 0, 1);
        set_width(0, i % 2 ? 40 : 80, i % 3 ? 25 : 50, 3);  // 80 x 50 pages have own memory
        // Adding 16 to colour 14 makes the text blink.
        set_colors(16 + 14, 1, 0, 3);
        print("BLINKING", 1);
    }
    // A slow machine may run every rebuild before a reader gets in: the last page blinks too,
    // so give the readers a moment to show that they read pages at all.
    for (int waited = 0; waited < 5000 && (readers.frames() == 0 || readers.blink_checks() == 0);
         waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The readers are joined before the frame pool is set up again, as the producer would
    // otherwise still be using it.
    readers.finish();
    EXPECT_EQ(pending_error, 0);
    EXPECT_GT(readers.frames(), 0);
    EXPECT_GT(readers.blink_checks(), 0);
    EXPECT_EQ(screen_change_state.load(), 0);
    frame_pool_init();
}

// A rebuild waits for a read under way, and needs nothing else: no reader has to answer, so
// one with every reader asleep goes ahead at once.
TEST_F(ConsoleTest, RebuildWaitsOnlyForAReadUnderWay) {
    display_started = 1;
    std::atomic<bool> opened{false}, closed{false};
    std::thread reader([&] {
        const PageReadSection reading;
        opened = reading.open();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Set while the section is still open, since reading is destroyed only when the lambda
        // ends. A rebuild that waits for the section must therefore find closed true.
        closed = true;
    });
    while (!opened) std::this_thread::yield();
    set_screen_mode(12, 0, 0, 0, 0, 1);
    EXPECT_TRUE(closed.load()) << "the rebuild went ahead during the read";
    reader.join();
    const auto started = std::chrono::steady_clock::now();
    // The reader has been joined, so nothing holds a section open and the rebuild has nothing to
    // wait for; the one-second limit leaves room for a slow machine.
    set_width(0, 40, 25, 3);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(dest().width, 40);
    EXPECT_EQ(screen_change_state.load(), 0);
}

TEST_F(ConsoleTest, PageChangesAndHiddenDisplayTakeNoPause) {
    display_started = 1;
    auto_display = 1;
    set_screen_mode(0, 0, 1, 1, 0, 4 | 8);
    EXPECT_EQ(screen_change_state.load(), 0);
    auto_display = 0;
    set_screen_mode(13, 0, 0, 0, 0, 1);  // no producer runs: the pause waits for none
    EXPECT_EQ(screen_change_state.load(), 0);
    EXPECT_EQ(dest().mode, 13);
    auto_display = 1;
}
