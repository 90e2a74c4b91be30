// Decoding of text-screen pictures cell by cell against the 8 x 16 glyphs and text colours.
#include "tests/support/screen_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "display/fonts.h"

namespace {

// One byte per glyph row, the leftmost pixel in the high bit.
using GlyphRows = std::array<uint8_t, DecodedScreen::kCellHeightPx>;
using TextPalette = std::array<uint32_t, 16>;

// Channels of a picture that went through a renderer may be off by rounding; the 16 text
// colours differ by at least 0x55 in some channel, so this tolerance cannot confuse them.
constexpr int kChannelTolerance = 24;

bool printable(uint8_t code) { return code >= 0x20 && code <= 0x7E; }

struct GlyphTable {
    std::array<GlyphRows, 256> rows{};
    std::map<GlyphRows, uint8_t> code_by_shape;  // the preferred code of each distinct shape
};

GlyphTable build_glyph_table() {
    GlyphTable table;
    for (int code = 0; code < 256; ++code) {
        GlyphRows& rows = table.rows[static_cast<size_t>(code)];
        for (int y = 0; y < DecodedScreen::kCellHeightPx; ++y) {
            for (int x = 0; x < DecodedScreen::kCellWidthPx; ++x) {
                if (font_8x16[code * 128 + y * 8 + x]) rows[static_cast<size_t>(y)] |= 0x80 >> x;
            }
        }
        // Codes rise, so the first code of a shape is the lowest; printable ASCII wins over it.
        auto [entry, added] = table.code_by_shape.emplace(rows, static_cast<uint8_t>(code));
        if (!added && printable(static_cast<uint8_t>(code)) && !printable(entry->second)) {
            entry->second = static_cast<uint8_t>(code);
        }
    }
    return table;
}

const GlyphTable& glyph_table() {
    static const GlyphTable table = build_glyph_table();
    return table;
}

const TextPalette& default_text_palette() {
    static const TextPalette palette = [] {
        fonts_and_palettes_init();
        TextPalette colours{};
        for (size_t i = 0; i < colours.size(); ++i) colours[i] = default_palette[i];
        return colours;
    }();
    return palette;
}

// The largest difference of the two colours' red, green and blue channels.
int channel_distance(uint32_t a, uint32_t b) {
    int distance = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int difference =
            static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        distance = std::max(distance, std::abs(difference));
    }
    return distance;
}

// The nearest text colour within the tolerance (an exact one always wins), -1 for none.
int colour_index(uint32_t pixel, const TextPalette& palette) {
    int best = -1, best_distance = kChannelTolerance + 1;
    for (size_t i = 0; i < palette.size() && best_distance > 0; ++i) {
        const int distance = channel_distance(pixel, palette[i]);
        if (distance < best_distance) {
            best = static_cast<int>(i);
            best_distance = distance;
        }
    }
    return best;
}

// A cell's pixels split by text colour: the (at most two) colours it uses and, for each, the
// glyph-like rows of the pixels in that colour.
struct CellColours {
    std::array<int8_t, 2> used{};
    size_t used_count = 0;
    std::array<GlyphRows, 2> rows{};  // rows[i]: the pixels of colour used[i]
};

std::optional<CellColours> read_cell(const uint32_t* pixels, int stride, int column, int row,
                                     const TextPalette& palette) {
    CellColours cell;
    const uint32_t* origin = pixels + static_cast<size_t>(row) * 16 * stride + column * 8;
    // Cells are mostly runs of one colour: a pixel is looked up only when it differs from the
    // one before it, which keeps polling a whole screen cheap.
    uint32_t last_pixel = 0;
    size_t slot = 0;  // where last_pixel's colour is in cell.used
    for (size_t y = 0; y < 16; ++y) {
        for (size_t x = 0; x < 8; ++x) {
            const uint32_t pixel = origin[y * static_cast<size_t>(stride) + x];
            if (cell.used_count == 0 || pixel != last_pixel) {
                const int colour = colour_index(pixel, palette);
                if (colour < 0) return std::nullopt;
                last_pixel = pixel;
                slot = 0;
                while (slot < cell.used_count && cell.used[slot] != colour) ++slot;
                if (slot == cell.used_count) {
                    if (cell.used_count == cell.used.size()) return std::nullopt;
                    cell.used[cell.used_count++] = static_cast<int8_t>(colour);
                }
            }
            cell.rows[slot][y] |= static_cast<uint8_t>(0x80 >> x);
        }
    }
    return cell;
}

struct Candidate {
    uint8_t code;
    int8_t fg, bg;
    int cursor_rows;  // rows that a cursor must cover for the glyph to give these pixels
};

// Which reading of an ambiguous cell to report: the one that needs the fewest cursor rows,
// then a background of 0-7 (the blinking text mode), then printable, then the lowest code.
bool better(const Candidate& a, const Candidate& b) {
    if (a.cursor_rows != b.cursor_rows) return a.cursor_rows < b.cursor_rows;
    if ((a.bg < 8) != (b.bg < 8)) return a.bg < 8;
    if (printable(a.code) != printable(b.code)) return printable(a.code);
    return a.code < b.code;
}

void consider(std::optional<Candidate>* best, const Candidate& candidate) {
    if (!*best || better(candidate, **best)) *best = candidate;
}

std::optional<Candidate> exact_match(const CellColours& cell) {
    const GlyphTable& table = glyph_table();
    std::optional<Candidate> best;
    for (size_t i = 0; i < 2; ++i) {
        const int8_t fg = cell.used[i], bg = cell.used[1 - i];
        const auto found = table.code_by_shape.find(cell.rows[i]);
        if (found != table.code_by_shape.end()) consider(&best, {found->second, fg, bg, 0});
    }
    return best;
}

// Rows a cursor must cover to turn the glyph into the cell's rows: the span from the first to
// the last differing row, all of it painted solid (the cursor is one block of full rows in the
// foreground colour); 0 when no cursor explains the difference.
int cursor_rows_needed(const GlyphRows& glyph, const GlyphRows& rows) {
    int first = -1, last = -1;
    for (int y = 0; y < DecodedScreen::kCellHeightPx; ++y) {
        if (glyph[static_cast<size_t>(y)] == rows[static_cast<size_t>(y)]) continue;
        if (first < 0) first = y;
        last = y;
    }
    if (first < 0) return 0;
    for (int y = first; y <= last; ++y) {
        if (rows[static_cast<size_t>(y)] != 0xFF) return 0;
    }
    return last - first + 1;
}

std::optional<Candidate> cursor_match(const CellColours& cell) {
    const GlyphTable& table = glyph_table();
    std::optional<Candidate> best;
    for (size_t i = 0; i < 2; ++i) {
        const int8_t fg = cell.used[i], bg = cell.used[1 - i];
        for (int code = 0; code < 256; ++code) {
            const int cursor_rows =
                cursor_rows_needed(table.rows[static_cast<size_t>(code)], cell.rows[i]);
            if (cursor_rows > 0) consider(&best, {static_cast<uint8_t>(code), fg, bg, cursor_rows});
        }
    }
    return best;
}

DecodedCell decode_cell(const uint32_t* pixels, int stride, int column, int row,
                        const TextPalette& palette) {
    const std::optional<CellColours> cell = read_cell(pixels, stride, column, row, palette);
    if (!cell) return {};
    if (cell->used_count == 1) return {0x20, -1, cell->used[0], true, false};
    if (const auto exact = exact_match(*cell))
        return {exact->code, exact->fg, exact->bg, true, false};
    if (const auto under_cursor = cursor_match(*cell)) {
        return {under_cursor->code, under_cursor->fg, under_cursor->bg, true, true};
    }
    return {};
}

}  // namespace

const DecodedCell& DecodedScreen::cell(int row, int column) const {
    return cells_.at(static_cast<size_t>((row - 1) * kColumns + (column - 1)));
}

DecodedCell& DecodedScreen::cell(int row, int column) {
    return cells_.at(static_cast<size_t>((row - 1) * kColumns + (column - 1)));
}

std::string DecodedScreen::row_text(int row) const {
    std::string text;
    for (int column = 1; column <= kColumns; ++column) {
        const DecodedCell& c = cell(row, column);
        text += c.matched ? static_cast<char>(c.code) : kUnknownChar;
    }
    return text;
}

std::string DecodedScreen::trimmed_row(int row) const {
    std::string text = row_text(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string DecodedScreen::text() const {
    std::string text;
    for (int row = 1; row <= kRows; ++row) text += trimmed_row(row) + "\n";
    return text;
}

TextPosition DecodedScreen::find_text(std::string_view needle) const {
    for (int row = 1; row <= kRows; ++row) {
        const size_t at = row_text(row).find(needle);
        if (at != std::string::npos) return {row, static_cast<int>(at) + 1};
    }
    return {};
}

TextPosition DecodedScreen::cursor() const {
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            if (cell(row, column).cursor) return {row, column};
        }
    }
    return {};
}

int DecodedScreen::unmatched_cells() const {
    int count = 0;
    for (const DecodedCell& c : cells_) count += !c.matched;
    return count;
}

DecodedScreen decode_text_screen(const uint32_t* pixels, int width_px, int height_px,
                                 const uint32_t* palette) {
    DecodedScreen screen;
    const int needed_width = DecodedScreen::kColumns * DecodedScreen::kCellWidthPx;
    const int needed_height = DecodedScreen::kRows * DecodedScreen::kCellHeightPx;
    if (!pixels || width_px < needed_width || height_px < needed_height) return screen;
    TextPalette colours = default_text_palette();
    if (palette) std::copy(palette, palette + colours.size(), colours.begin());
    screen.valid = true;
    for (int row = 1; row <= DecodedScreen::kRows; ++row) {
        for (int column = 1; column <= DecodedScreen::kColumns; ++column) {
            screen.cell(row, column) = decode_cell(pixels, width_px, column - 1, row - 1, colours);
        }
    }
    return screen;
}
