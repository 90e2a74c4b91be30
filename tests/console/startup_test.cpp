// The start-up screen: eight 80 x 25 pages in text memory, grey on black, view rows 1 to 24.
#include <cstring>

#include "console/private/image_store.h"
#include "console_fixture.h"

// Checks the console as it stands before a program has done anything, first the page table, then
// the fields of page 0 and the raw cells in low memory. The last test dirties that state and calls
// console_init to see it all built again.
TEST_F(ConsoleTest, StartUpBuildsEightTextPagesInTextMemory) {
    EXPECT_EQ(page_count(), 8);
    EXPECT_EQ(get_destination(), -2);
    EXPECT_EQ(get_source(), -2);
    EXPECT_EQ(get_display(), -2);
    EXPECT_EQ(display_image.load(), destination_image);
    EXPECT_EQ(default_screen_pending, 1);
    for (int page = 0; page < 8; ++page) {
        const screen_image* image = image_at_slot(get_page_image(page));
        ASSERT_NE(image, nullptr);
        // Pages lie 4096 bytes apart although 80 x 25 cells need only 4000.
        EXPECT_EQ(image->pixels, low_memory + kTextMemory + page * 4096) << "page " << page;
        EXPECT_TRUE(image->flags & kScreenPage) << "page " << page;
    }
    // The first two slots hold no valid image, so page 0 sits in slot 2 and its handle is -2.
    EXPECT_FALSE(image_at_slot(0)->valid);
    EXPECT_FALSE(image_at_slot(1)->valid);
}

TEST_F(ConsoleTest, StartUpPageZeroFields) {
    const screen_image& page = dest();
    EXPECT_EQ(page.width, 80);
    EXPECT_EQ(page.height, 25);
    EXPECT_EQ(page.mode, 0);
    EXPECT_EQ(page.text, 1);
    EXPECT_EQ(page.font, 16);
    EXPECT_EQ(page.fg_color, 7u);
    EXPECT_EQ(page.bg_color, 0u);
    EXPECT_EQ(page.cursor_col, 1);
    EXPECT_EQ(page.cursor_row, 1);
    EXPECT_EQ(page.view_top, 1);
    EXPECT_EQ(page.view_bottom, 24);
    EXPECT_EQ(page.cursor_visible, 0);
    EXPECT_EQ(page.cursor_start, 4);
    EXPECT_EQ(page.cursor_stop, 4);
    EXPECT_EQ(page.transparent_color, -1);
    ASSERT_NE(page.palette, nullptr);
    EXPECT_EQ(page.palette[6], 0xFFAA5500u);  // brown, not dark yellow
}

TEST_F(ConsoleTest, StartUpTextMemoryIsAllBlankCells) {
    const uint8_t* memory = low_memory + kTextMemory;
    // Covers all 64 KB, twice the 8 x 4096 bytes that the pages use.
    for (int i = 0; i < 65536; i += 2) {
        ASSERT_EQ(memory[i], 32) << "byte " << i;
        ASSERT_EQ(memory[i + 1], 7) << "byte " << i + 1;
    }
}

TEST_F(ConsoleTest, InitStartsAgainFromScratch) {
    print("HELLO");
    set_screen_mode(12, 0, 0, 0, 0, 1);
    // An extra image, so that the slot count below also proves old slots are dropped.
    new_image(10, 10, 13, 1);
    console_init();
    EXPECT_EQ(get_destination(), -2);
    EXPECT_EQ(image_slot_count(), 10);  // slots 0 and 1, then the eight pages
    EXPECT_EQ(row_text(1), "");
}
