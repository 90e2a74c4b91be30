// The characters of the visible text page for the window thread (copy and screenshots), read
// by the frame producer, which alone may read the page safely while a screen rebuild can free
// it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PageSnapshot {
    int32_t columns = 0, rows = 0;  // 0 x 0: a graphics screen, which has no characters
    std::vector<uint8_t> codes;     // code page bytes, row after row from the top
    // The cells' characters in a rectangle (1-based, inclusive, clipped to the page) as UTF-8,
    // rows ending in "\n" but the last, each without its trailing spaces.
    std::string text(int32_t column1, int32_t row1, int32_t column2, int32_t row2) const;
    std::string whole_text() const { return text(1, 1, columns, rows); }
};

// Asks the producer for the page and waits up to timeout_ms for it; false when no frame was
// made meanwhile (the screen hidden, or frames only on the program's request). Any thread but
// the producer's.
bool take_page_snapshot(PageSnapshot* snapshot, int timeout_ms);
// Answers a waiting request. The frame producer, while no screen rebuild runs.
void serve_page_snapshot();

// Cell size of the text page in frame pixels as the producer last drew it; 0 on a graphics
// screen. Written by the producer; read by the window thread's selection.
struct CellSize {
    int32_t width = 0, height = 0;
};
CellSize text_cell_size();
void note_text_cell_size(int32_t width, int32_t height);
