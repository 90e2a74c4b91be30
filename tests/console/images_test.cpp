// Images that programs make: handles, copies, freeing, PCOPY and the selections.
#include <vector>

#include "console/private/image_store.h"
#include "console_fixture.h"

// Every row calls console_init first, so slot numbering starts afresh and each image that gets
// made must land on the same handle. A refused image must return handle 0 as well as raise error
// 5.
TEST_F(ConsoleTest, NewImageHandlesAndErrors) {
    struct Case {
        const char* name;
        // With passed 0 the mode argument counts as left out: the row with mode 99 must ignore it
        // and end up with the destination's mode, 0.
        int width, height, mode, passed;
        int error;
        bool made;
    };
    const Case cases[] = {
        {"mode 13", 10, 20, 13, 1, 0, true},
        {"32-bit", 10, 20, 32, 1, 0, true},
        {"mode 256", 1, 1, 256, 1, 0, true},
        {"text", 40, 10, 0, 1, 0, true},
        {"destination's mode", 30, 5, 99, 0, 0, true},
        {"width 0", 0, 20, 13, 1, 5, false},
        {"height -1", 10, -1, 13, 1, 5, false},
        {"mode 3", 10, 10, 3, 1, 5, false},
        {"mode 14", 10, 10, 14, 1, 5, false},
        {"pixel width beyond 16 bits", 70000, 1, 13, 1, 5, false},
        {"text width beyond 15 bits", 40000, 1, 0, 1, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console_init();
        int32_t handle = new_image(c.width, c.height, c.mode, c.passed);
        EXPECT_EQ(pending_error, c.error);
        if (!c.made) {
            EXPECT_EQ(handle, 0);
            errors_reset_for_tests();
            continue;
        }
        // A handle is the slot number negated. Page 0 sits in slot 2, so eight pages fill slots 2
        // to 9 and the next image gets slot 10, handle -10.
        EXPECT_EQ(handle, -10) << "the first slot after the eight pages";
        const screen_image* image = image_at_slot(-handle);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        EXPECT_EQ(image->mode, c.passed ? c.mode : 0);
        // Mode 32 is the one mode here whose image has no palette, so code that reads palette must
        // check it for null first.
        EXPECT_EQ(image->palette == nullptr, c.mode == 32);
    }
}

TEST_F(ConsoleTest, NewImageWithoutModeCopiesTheDestinationsLook) {
    set_colors(14, 1, 0, 3);
    // The palette entry is changed before the image is made, so an image that took a default
    // palette instead of the destination's would be noticed.
    dest().palette[1] = 0xFF010203;
    int32_t handle = new_image(20, 10, 0, 0);
    const screen_image* image = image_at_slot(-handle);
    EXPECT_EQ(image->fg_color, 14u);
    EXPECT_EQ(image->bg_color, 1u);
    EXPECT_EQ(image->palette[1], 0xFF010203u);
    // Equal contents at a different address: the image has a palette of its own, and a later
    // change to one does not reach the other.
    EXPECT_NE(image->palette, dest().palette);
    EXPECT_EQ(image->pixels[0], ' ');
    // A text cell is a character byte followed by an attribute byte. The inherited colours 14 on 1
    // go into the image's colour fields, while the blank cells still carry attribute 7.
    EXPECT_EQ(image->pixels[1], 7) << "cells start blank";
}

// Freed slots behave as a stack. With a = -10 and b = -11, freeing a and then b hands out -11,
// then -10, and only then the fresh slot 12 as handle -12.
TEST_F(ConsoleTest, FreedSlotsAreReusedLastFreedFirst) {
    int32_t a = new_image(8, 8, 13, 1), b = new_image(8, 8, 13, 1);
    free_image(a, 1);
    free_image(b, 1);
    EXPECT_EQ(new_image(8, 8, 13, 1), b);
    EXPECT_EQ(new_image(8, 8, 13, 1), a);
    EXPECT_EQ(new_image(8, 8, 13, 1), b - 1);
}

TEST_F(ConsoleTest, InvalidHandlesRaise258) {
    int32_t freed = new_image(8, 8, 13, 1);
    free_image(freed, 1);
    // The list covers a slot that exists but is no longer valid, a negative number that was never
    // handed out, one far beyond the slots in use, and INT32_MIN, which has no positive
    // counterpart in 32 bits and so cannot simply be negated into a slot.
    const int32_t handles[] = {freed, -1, -5000, INT32_MIN};
    for (int32_t handle : handles) {
        SCOPED_TRACE(handle);
        errors_reset_for_tests();
        free_image(handle, 1);
        EXPECT_EQ(pending_error, 258);
        errors_reset_for_tests();
        set_destination(handle);
        EXPECT_EQ(pending_error, 258);
        // A refused handle must leave the destination where it was, on page 0 in slot 2.
        EXPECT_EQ(get_destination(), -2);
        errors_reset_for_tests();
        EXPECT_EQ(copy_image(handle, 0, 0), 0);
        EXPECT_EQ(pending_error, 258);
    }
}

TEST_F(ConsoleTest, ScreenPagesCannotBeFreed) {
    // The values 0 and 1 are page numbers and -2 is the handle of page 0, so both ways of naming a
    // page must be refused.
    const int32_t targets[] = {0, 1, -2};
    for (int32_t target : targets) {
        SCOPED_TRACE(target);
        errors_reset_for_tests();
        free_image(target, 1);
        EXPECT_EQ(pending_error, 5);
    }
    errors_reset_for_tests();
    // A second argument of 0 means that no handle was given, and free_image then works on the
    // current destination.
    free_image(0, 0);
    EXPECT_EQ(pending_error, 5) << "the destination is page 0";
    EXPECT_TRUE(image_at_slot(2)->valid);
}

TEST_F(ConsoleTest, FreeingTheDestinationReturnsItToTheDisplayPage) {
    // The image is made both destination and source, because freeing it must move both selections;
    // either one left behind would refer to a slot that is no longer valid.
    int32_t handle = new_image(20, 5, 0, 1);
    set_destination(handle);
    set_source(handle);
    print("in the image");
    free_image(0, 0);
    EXPECT_EQ(pending_error, 0);
    EXPECT_EQ(get_destination(), get_display());
    EXPECT_EQ(get_source(), get_display());
    EXPECT_FALSE(image_at_slot(-handle)->valid);
}

TEST_F(ConsoleTest, CopyImageHasPrivatePixelsAndPalette) {
    print("page text");
    // The last argument 0 leaves the mode out, so the copy keeps the mode of the page.
    int32_t copy = copy_image(0, 0, 0);
    ASSERT_LT(copy, 0);
    screen_image* image = image_at_slot(-copy);
    EXPECT_NE(image->pixels, dest().pixels);
    EXPECT_NE(image->palette, dest().palette);
    EXPECT_FALSE(image->flags & kScreenPage);
    EXPECT_TRUE(image->flags & kOwnsPixels);
    EXPECT_EQ(row_text(1, image), "page text");
    // Writing through the copy's pixels is the practical proof that they are not shared: the page
    // must still show the p of its own text.
    image->pixels[0] = 'X';
    EXPECT_EQ(char_at(1, 1), 'p');
    free_image(copy, 1);
    EXPECT_EQ(pending_error, 0);
    EXPECT_TRUE(dest().valid) << "the original keeps its memory";
}

// A mode may be passed only if it is the image's own. For a 32-bit image, 13 and 33 give error 5
// and handle 0, while 32 makes a copy.
TEST_F(ConsoleTest, CopyImageWithAnotherModeIsAnError) {
    int32_t handle = new_image(4, 4, 32, 1);
    EXPECT_EQ(copy_image(handle, 13, 1), 0);
    EXPECT_EQ(pending_error, 5);
    errors_reset_for_tests();
    EXPECT_EQ(copy_image(handle, 33, 1), 0) << "no hardware images in this runtime";
    EXPECT_EQ(pending_error, 5);
    errors_reset_for_tests();
    EXPECT_LT(copy_image(handle, 32, 1), 0);
}

TEST_F(ConsoleTest, PcopyCopiesBetweenPagesOfTheSameShape) {
    print("source");
    copy_image_contents(0, 3);
    EXPECT_EQ(pending_error, 0);
    EXPECT_EQ(row_text(1, image_at_slot(get_page_image(3))), "source");
    // This image has the same text mode as page 0 but 10 by 10 cells, so only the size can be the
    // reason for the error.
    int32_t small = new_image(10, 10, 0, 1);
    const struct {
        const char* name;
        // A handle without an image gives error 5 here, not the 258 that freeing, copying or
        // selecting it raises.
        int32_t to;
    } bad[] = {{"another size", small}, {"no such image", -123}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        errors_reset_for_tests();
        copy_image_contents(0, c.to);
        EXPECT_EQ(pending_error, 5);
    }
    errors_reset_for_tests();
    // Both images are 8 by 8, which leaves the number of colours as the only difference. Copying
    // to more colours is allowed, to fewer is not.
    int32_t deep = new_image(8, 8, 13, 1), shallow = new_image(8, 8, 2, 1);
    copy_image_contents(deep, shallow);
    EXPECT_EQ(pending_error, 5) << "256 colours do not fit into 2";
    errors_reset_for_tests();
    copy_image_contents(shallow, deep);
    EXPECT_EQ(pending_error, 0);
}

// Other code keeps raw pointers to image records, as display_image does, so growing the table must
// never move a record. The 5000 images take slots 10 to 5009.
TEST_F(ConsoleTest, RecordsStayPutWhileTheTableGrows) {
    const screen_image* page0 = display_image.load();
    std::vector<int32_t> handles;
    for (int i = 0; i < 5000; ++i) handles.push_back(new_image(1, 1, 13, 1));
    EXPECT_EQ(handles.back(), -(10 + 4999));
    EXPECT_EQ(display_image.load(), page0);
    EXPECT_EQ(image_at_slot(2), page0);
    EXPECT_EQ(image_at_slot(-handles.back())->width, 1);
    EXPECT_EQ(pending_error, 0);
}

TEST_F(ConsoleTest, PrintingIntoASmallTextImageStaysInside) {
    int32_t handle = new_image(3, 2, 0, 1);
    set_destination(handle);
    const screen_image* image = image_at_slot(-handle);
    // Of the two rows only row 1 belongs to the view; the last row stays outside it.
    EXPECT_EQ(image->view_bottom, 1);
    // Three columns split the text into abc, def, ghi and j, and each wrap scrolls away the part
    // before it.
    print("abcdefghij");
    EXPECT_EQ(row_text(1, image), "j") << "each wrap scrolls the one-row view";
    // This puts the cursor on row 2, below the view, where text can be printed without scrolling.
    locate_cursor(2, 1, 0, 0, 0, 3);
    print("xyz");
    EXPECT_EQ(row_text(2, image), "xyz");
    EXPECT_EQ(image->wrap_pending, 1);
    print("", 1);
    EXPECT_EQ(row_text(1, image), "") << "the line end scrolls the view";
    EXPECT_EQ(row_text(2, image), "xyz");
}

TEST_F(ConsoleTest, GlyphsOnAGraphicsPage) {
    set_screen_mode(12, 0, 0, 0, 0, 1);
    set_colors(4, 1, 0, 3);
    put_cursor(2, 2);
    print("A");
    const glyph_info glyph = glyph_lookup(16, 'A');
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Mode 12 holds one byte per pixel in rows of 640. Column 2, row 2 starts at x 8, y
            // 16, and the whole 8 by 16 cell is painted: glyph bits in colour 4, the rest in
            // background 1.
            uint8_t expected = glyph.bits[y * 8 + x] ? 4 : 1;
            ASSERT_EQ(dest().pixels[(16 + y) * 640 + 8 + x], expected) << x << "," << y;
        }
    }
    EXPECT_EQ(dest().pixels[16 * 640 + 7], 0) << "the neighbour is untouched";
    EXPECT_EQ(dest().cursor_col, 3);
}

TEST_F(ConsoleTest, GraphicsTextWrapsAndScrollsTheView) {
    set_screen_mode(13, 0, 0, 0, 0, 1);
    uint8_t* pixels = dest().pixels;
    // Text rows are 8 pixel rows of 320 bytes here, so row 2 starts at 8 * 320 and row 25 at 24 *
    // 8 * 320. One marked pixel in each shows which rows the scroll moves.
    pixels[8 * 320] = 77;       // text row 2
    pixels[24 * 8 * 320] = 88;  // text row 25, outside the view
    print(std::string(40, 'x'));
    EXPECT_EQ(dest().wrap_pending, 1);
    EXPECT_EQ(dest().cursor_col, 40);
    put_cursor(1, 24);
    print("", 1);
    EXPECT_EQ(pixels[0], 77) << "row 2 moved up one text row";
    EXPECT_EQ(pixels[24 * 8 * 320], 88);
    EXPECT_EQ(pixels[23 * 8 * 320], 0) << "the new row is the background";
}

TEST_F(ConsoleTest, GlyphsOnA32BitImageClipAtTheEdges) {
    int32_t handle = new_image(12, 12, 32, 1);
    set_destination(handle);
    put_cursor(2, 1);
    print("W");
    const screen_image& image = dest();
    EXPECT_EQ(image.cursor_col, 1) << "one column of 8 pixels fits; the rest wraps";
    EXPECT_EQ(pending_error, 0);
    // The glyph sits at x 8-11; its x 12-15, written unclipped, would land on x 0-3 of the
    // next pixel row.
    const auto* pixels = reinterpret_cast<const uint32_t*>(image.pixels);
    // Collected over all rows because single glyph rows may be blank. Without it, a print that
    // drew nothing at all would pass the clipping check.
    bool drawn = false;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 8; ++x) ASSERT_EQ(pixels[y * 12 + x], 0u) << x << "," << y;
        for (int x = 8; x < 12; ++x) drawn = drawn || pixels[y * 12 + x] != 0;
    }
    EXPECT_TRUE(drawn) << "the visible part of the glyph is drawn";
}
