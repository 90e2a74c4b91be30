// The cursor shape rule: how start and stop scan lines (set for a 0-7 CGA cell) map onto cells
// of 8, 14 or 16 rows, the way VGA BIOS cursor emulation stretches them.
#include "display/private/cursor_shape.h"

#include <algorithm>

namespace {

// Rows first to first + count - 1, cut off at the bottom of the cell.
CursorRows clipped(int32_t first, int32_t count, int32_t height) {
    if (first >= height || count <= 0) return {0, 0};
    return {first, std::min(count, height - first)};
}

CursorRows top_shape(int32_t first, int32_t count, int32_t height) {
    return clipped(first, count, height);
}

CursorRows top_to_bottom(int32_t first, int32_t height) {
    return clipped(first, height - first, height);
}

// A bottom shape stands on the last row, or on row 14 of a 16-row cell (VGA's underline row).
CursorRows bottom_shape(int32_t count, int32_t height) {
    const int32_t base = (height - 1 == 15) ? 14 : height - 1;
    const int32_t first = std::max(base - count + 1, 0);
    return clipped(first, base - first + 1, height);
}

CursorRows rising_shape(int32_t start, int32_t stop, int32_t height) {
    if (start >= 3) {
        if (stop == start + 1) return bottom_shape(2, height);
        if (stop == start + 2) return bottom_shape(3, height);
        return clipped(height - height / 2, height / 2, height);  // the lower half
    }
    if (start == 2) {
        if (stop == 3) return top_shape(2, 2, height);
        if (stop == 4) return bottom_shape(3, height);
        return top_to_bottom(2, height);
    }
    if (stop >= 4) return top_to_bottom(start, height);
    return top_shape(start, stop - start + 1, height);
}

}  // namespace

CursorRows cursor_rows(uint8_t start, uint8_t stop, int32_t cell_height) {
    if (cell_height <= 0) return {0, 0};
    if (stop == 0) return start > 0 ? CursorRows{0, 0} : top_shape(0, 1, cell_height);
    if (stop < start) return top_to_bottom(stop, cell_height);
    if (stop == start) {
        return start < 4 ? top_shape(start, 1, cell_height) : bottom_shape(1, cell_height);
    }
    return rising_shape(start, stop, cell_height);
}
