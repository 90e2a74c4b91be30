// The window's text selection: a rectangle of cells dragged out with the mouse, shown inverted
// over the picture (the page and its frames stay as they are). Window thread only.
#pragma once

#include <cstdint>

// 1-based, inclusive; empty when column1 is 0.
struct CellRect {
    int32_t column1 = 0, row1 = 0, column2 = 0, row2 = 0;
    bool empty() const { return column1 == 0; }
};

// Starts a selection at a window pixel; false on a graphics screen (no cells to select).
bool selection_begin(int32_t x, int32_t y);
// The pointer moved while the button is down.
void selection_extend(int32_t x, int32_t y);
bool selection_dragging();
// The button went up: the cells selected, empty when the pointer never left the first cell
// (a plain click). The inverted cells go away.
CellRect selection_end();
// What the renderer shows inverted now; empty when nothing.
CellRect selection_shown();
// Draws selection_shown() inverted over the window's picture. The renderer, after the layers.
void draw_selection_overlay();
