// Reads a terminal pane back from tmux's `capture-pane -e -p`: characters as code page 437 and
// colours as text colours 0-15, to be held against what the window shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/screen_decoder.h"

struct PaneCell {
    uint8_t code = ' ';  // code page 437; DecodedScreen::kUnknownChar for a glyph it lacks
    int8_t fg = -1;      // text colour 0-15; -1 for the terminal's default or another colour
    int8_t bg = -1;
};

class PaneScreen {
  public:
    PaneScreen(int columns, int rows);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // 1-based row and column, as LOCATE counts them.
    const PaneCell& cell(int row, int column) const;
    PaneCell& cell(int row, int column);
    // The row's characters without their trailing spaces, as code page 437 bytes.
    std::string trimmed_row(int row) const;
    // All rows without their trailing spaces, each ending in "\n".
    std::string text() const;

  private:
    int columns_, rows_;
    std::vector<PaneCell> cells_;
};

// Decodes capture-pane's text with SGR colours (24-bit, 256 and the 16 ANSI forms) into a
// columns x rows pane. tmux drops trailing spaces: they take the colours last set on their row.
PaneScreen decode_pane(const std::string& captured, int columns, int rows);

// "" when every cell of the 80 x 25 pane shows what the window shows (the character, and its
// colours; a blank cell's background only), else the differing cells, a few of them.
std::string pane_window_difference(const PaneScreen& pane, const DecodedScreen& window);
