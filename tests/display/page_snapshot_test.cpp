// The text of a rectangle of a page snapshot, as copy and the screenshot write it.
#include "display/page_snapshot.h"

#include <gtest/gtest.h>

#include "display/fonts.h"

namespace {

TEST(PageSnapshotText, RectanglesAsUtf8WithoutTrailingSpaces) {
    fonts_and_palettes_init();
    PageSnapshot page;
    page.columns = 4;
    page.rows = 3;
    // Row 1 "Ab" and blanks; row 2 e-acute, a light shade, a 0 and a 255 (both show blank), then
    // "x"; row 3 blank.
    page.codes = {'A', 'b', ' ', ' ', 0x82, 0xB0, 0x00, 'x', ' ', ' ', ' ', ' '};
    EXPECT_EQ(page.whole_text(), "Ab\n\xC3\xA9\xE2\x96\x91 x\n");
    EXPECT_EQ(page.text(2, 1, 3, 2), "b\n\xE2\x96\x91");
    EXPECT_EQ(page.text(3, 2, 3, 2), "");
    EXPECT_EQ(page.text(0, 0, 9, 1), "Ab") << "clipped to the page";
}

}  // namespace
