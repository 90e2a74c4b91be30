// The text cursor's rows inside a character cell, from its start and stop scan lines.
#pragma once

#include <cstdint>

struct CursorRows {
    int32_t first;  // topmost painted row
    int32_t count;  // rows painted, 0 for no cursor; first + count never passes the cell height
};

CursorRows cursor_rows(uint8_t start, uint8_t stop, int32_t cell_height);
