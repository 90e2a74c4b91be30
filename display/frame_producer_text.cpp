// Text frames: cells drawn with the built-in fonts, blinking characters and the text cursor,
// built on a copy of the previous frame with only the cells that changed redrawn.
#include <algorithm>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/console.h"
#include "console/screen.h"
#include "display/fonts.h"
#include "display/frame_control.h"
#include "display/private/cursor_shape.h"
#include "display/private/frame_producer.h"
#include "errors/errors.h"

namespace {

struct TextLayout {
    int32_t font;  // read once: a font change while the frame is drawn must not resize its cells
    int32_t columns, rows;
    int32_t cell_width, cell_height;  // font_width and font_height of the page's font
    int32_t stride;                   // frame pixels per row
};

// What decides which cells are redrawn in this frame.
struct TextFrameState {
    bool compare;          // build on the previous picture
    int32_t phase;         // 1: blinking characters hidden and the cursor shown (one clock)
    cell_position cursor;  // where the cursor is shown
    bool cursor_moved;
    uint32_t cursor_look;      // visible flag and shape, to notice a cursor switched or reshaped
    bool cursor_look_changed;
    bool blinking;             // the blink switch, read once for the frame
};

uint32_t cursor_look_of(const screen_image& image) {
    return uint32_t(image.cursor_visible) << 16 | uint32_t(image.cursor_start) << 8 |
           image.cursor_stop;
}

bool operator==(cell_position a, cell_position b) { return a.column == b.column && a.row == b.row; }

// The cursor's cell, 0-based. A line end still owed after a bare LOCATE shows the cursor at
// the start of the next row, where the next character will go (unless that is off the page).
cell_position cursor_cell(const screen_image& image) {
    cell_position cell{image.cursor_col - 1, image.cursor_row - 1};
    if (image.wrap_pending == 2 && cell.row != image.height - 1) cell = {0, cell.row + 1};
    return cell;
}

// Glyph bytes are 0x00 or 0xFF (fonts.h), so a byte widened by repeating it is already the
// pixel's mask and a pixel is bg ^ ((fg ^ bg) & mask): no branch per pixel. With SSE2 (always
// there on x86-64) four pixels are made and stored at once, which makes a full page about four
// times faster than a pixel at a time.
#if defined(__SSE2__)

struct RowColours {
    __m128i bg, fg_xor_bg;
};

RowColours row_colours(uint32_t fg, uint32_t bg) {
    return {_mm_set1_epi32(static_cast<int32_t>(bg)),
            _mm_set1_epi32(static_cast<int32_t>(fg ^ bg))};
}

// Four pixels from four 32-bit masks.
void store4(uint32_t* out, __m128i mask, const RowColours& colours) {
    const __m128i pixels = _mm_xor_si128(colours.bg, _mm_and_si128(colours.fg_xor_bg, mask));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), pixels);
}

// Eight bytes, each widened to 16 bits, stored as eight pixels.
void store8(uint32_t* out, __m128i words, const RowColours& colours) {
    store4(out, _mm_unpacklo_epi16(words, words), colours);
    store4(out + 4, _mm_unpackhi_epi16(words, words), colours);
}

void draw_row(uint32_t* out, const uint8_t* bits, uint32_t fg, uint32_t bg) {
    const __m128i row = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bits));
    store8(out, _mm_unpacklo_epi8(row, row), row_colours(fg, bg));
}

void draw_doubled_row(uint32_t* out, const uint8_t* bits, uint32_t fg, uint32_t bg) {
    const RowColours colours = row_colours(fg, bg);
    const __m128i row = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bits));
    const __m128i doubled = _mm_unpacklo_epi8(row, row);  // each source pixel twice
    store8(out, _mm_unpacklo_epi8(doubled, doubled), colours);
    store8(out + 8, _mm_unpackhi_epi8(doubled, doubled), colours);
}

#else

uint32_t pick(uint8_t glyph_byte, uint32_t fg, uint32_t bg) {
    const uint32_t mask = static_cast<uint32_t>(-static_cast<int32_t>(glyph_byte != 0));
    return bg ^ ((fg ^ bg) & mask);
}

void draw_row(uint32_t* out, const uint8_t* bits, uint32_t fg, uint32_t bg) {
    for (int i = 0; i < 8; ++i) out[i] = pick(bits[i], fg, bg);
}

void draw_doubled_row(uint32_t* out, const uint8_t* bits, uint32_t fg, uint32_t bg) {
    for (int i = 0; i < 16; ++i) out[i] = pick(bits[i / 2], fg, bg);
}

#endif

void draw_glyph(uint32_t* origin, const TextLayout& layout, const glyph_info& glyph, uint32_t fg,
                uint32_t bg) {
    const int32_t rows = glyph.height < layout.cell_height ? glyph.height : layout.cell_height;
    for (int32_t y = 0; y < rows; ++y) {
        uint32_t* out = origin + y * layout.stride;
        if (glyph.doubled) {
            draw_doubled_row(out, glyph.bits + y * 8, fg, bg);
        } else {
            draw_row(out, glyph.bits + y * 8, fg, bg);
        }
    }
}

void paint_cursor(uint32_t* origin, const TextLayout& layout, const screen_image& image,
                  uint32_t colour) {
    const CursorRows rows = cursor_rows(image.cursor_start, image.cursor_stop, layout.cell_height);
    for (int32_t y = rows.first; y < rows.first + rows.count; ++y) {
        uint32_t* out = origin + y * layout.stride;
        for (int32_t x = 0; x < layout.cell_width; ++x) out[x] = colour;
    }
}

bool needs_redraw(uint16_t cell, const uint8_t* saved, cell_position at,
                  const TextFrameState& state) {
    const uint8_t attribute = cell_attribute(cell);
    if (!state.compare || cell_code(cell) != saved[0] || attribute != saved[1]) return true;
    if ((attribute & 0x80) && state.phase != previous_blink_phase) return true;
    if (at == state.cursor && (state.phase != previous_cursor_phase || state.cursor_moved ||
                               state.cursor_look_changed)) {
        return true;
    }
    return state.cursor_moved && at == previous_cursor_cell;
}

// The cell is read once, whole: the program thread may be writing it, and the saved copy must
// hold exactly what was drawn.
void redraw_cell(display_frame& frame, const TextLayout& layout, const screen_image& image,
                 uint16_t cell, uint8_t* saved, cell_position at, const TextFrameState& state) {
    const uint8_t code = cell_code(cell), attribute = cell_attribute(cell);
    saved[0] = code;
    saved[1] = attribute;
    const text_colours colours = decode_text_attribute(attribute, state.phase);
    uint32_t* origin =
        frame.pixels + at.row * layout.cell_height * layout.stride + at.column * layout.cell_width;
    draw_glyph(origin, layout, glyph_lookup(layout.font, code), previous_palette[colours.fg],
               previous_palette[colours.bg]);
    if (at == state.cursor && image.cursor_visible == 1 && state.phase == 1) {
        paint_cursor(origin, layout, image, previous_palette[attribute & 15]);
    }
}

// The cells redrawn, as first and last column and row; first > last when none was.
struct CellBounds {
    int32_t first_column = INT32_MAX, last_column = -1, first_row = INT32_MAX, last_row = -1;
    void add(cell_position at) {
        first_column = std::min(first_column, at.column);
        last_column = std::max(last_column, at.column);
        first_row = std::min(first_row, at.row);
        last_row = std::max(last_row, at.row);
    }
    PixelRect pixels(const TextLayout& layout) const {
        if (last_column < first_column) return {};
        return {first_column * layout.cell_width, first_row * layout.cell_height,
                (last_column - first_column + 1) * layout.cell_width,
                (last_row - first_row + 1) * layout.cell_height};
    }
};

CellBounds redraw_cells(display_frame& frame, const TextLayout& layout, const screen_image& image,
                        const TextFrameState& state) {
    const uint8_t* cells = image.pixels;
    uint8_t* saved = previous_text_cells.bytes;
    CellBounds redrawn;
    for (int32_t row = 0; row < layout.rows; ++row) {
        for (int32_t column = 0; column < layout.columns; ++column) {
            const size_t offset = (size_t(row) * layout.columns + column) * 2;
            const cell_position at{column, row};
            const uint16_t cell = cell_load(cells + offset);
            if (!needs_redraw(cell, saved + offset, at, state)) continue;
            redraw_cell(frame, layout, image, cell, saved + offset, at, state);
            redrawn.add(at);
        }
    }
    return redrawn;
}

// The previous picture to build on: the newest ready or showing frame, if it is this size.
// The new frame records it as its base.
bool copy_previous_picture(display_frame& frame) {
    const display_frame* previous = newest_shown_frame();
    if (!previous) {
        alert("Text Screen Update: Failed to locate previous frame's data for comparison");
        return false;
    }
    // A picture of another size (a font changed under a valid comparison) cannot be built on.
    if (previous->width != frame.width || previous->height != frame.height || !previous->pixels) {
        return false;
    }
    copy_picture(frame, *previous);
    return true;
}

// Brings the saved palette up to date; false when it changed (every cell must be redrawn).
bool palette_unchanged(const screen_image& image, bool compare) {
    const uint32_t* palette = image.palette ? image.palette : default_palette;
    if (compare && std::memcmp(previous_palette, palette, sizeof previous_palette) == 0)
        return true;
    std::memcpy(previous_palette, palette, sizeof previous_palette);
    return false;
}

// A phase flip shows only where something blinks: the visible cursor or a blinking character.
bool something_blinks(const screen_image& image, size_t cell_bytes) {
    if (image.cursor_visible == 1) return true;
    if (!blink_enabled.load(std::memory_order_relaxed)) return false;
    for (size_t i = 0; i < cell_bytes; i += 2) {
        if (cell_attribute(cell_load(image.pixels + i)) & 0x80) return true;
    }
    return false;
}

// Decides the comparison and the phases; false when nothing visible changed.
bool text_frame_changed(const screen_image& image, size_t cell_bytes, TextFrameState& state) {
    const bool cells_changed =
        state.compare && !cells_equal(image.pixels, previous_text_cells.bytes, cell_bytes / 2);
    state.phase = (blink_counter.load(std::memory_order_relaxed) >> 3) & 1;
    state.cursor = cursor_cell(image);
    state.cursor_moved = !(state.cursor == previous_cursor_cell);
    state.cursor_look = cursor_look_of(image);
    state.cursor_look_changed = state.cursor_look != previous_cursor_look;
    if (!state.compare || cells_changed || state.cursor_moved || state.cursor_look_changed) {
        return true;
    }
    // Both phases are remembered from the same clock, so one comparison covers them.
    return state.phase != previous_blink_phase && something_blinks(image, cell_bytes);
}

void remember_phases(const TextFrameState& state) {
    previous_blink_phase = state.phase;
    previous_cursor_phase = state.phase;
    previous_cursor_cell = state.cursor;
    previous_cursor_look = state.cursor_look;
    previous_blink_enabled = state.blinking;
}

}  // namespace

bool visible_page_blinks() {
    const PageReadSection reading;  // a rebuild may be freeing the page's cells
    if (!reading.open()) return false;
    const screen_image* image = display_image.load(std::memory_order_acquire);
    if (!image || image->mode != 0 || !image->pixels) return false;
    return something_blinks(*image, size_t(image->width) * image->height * 2);
}

FrameOutcome build_text_frame(display_frame& frame, const screen_image& image) {
    const int32_t font = image.font;
    const TextLayout layout{font, image.width, image.height, font_width[font], font_height[font],
                            image.width * font_width[font]};
    const size_t cell_bytes = size_t(layout.columns) * layout.rows * 2;
    TextFrameState state{};
    state.compare = previous_frame_valid.load(std::memory_order_relaxed);
    if (previous_text_cells.size != cell_bytes) {
        if (!resize_saved(previous_text_cells, cell_bytes)) return FrameOutcome::Failed;
        state.compare = false;
    }
    if (state.compare && !software_page_shown()) return FrameOutcome::Unchanged;
    state.compare = palette_unchanged(image, state.compare);
    // The blink switch changes what bit 7 of every attribute means: every cell is drawn again.
    state.blinking = blink_enabled.load(std::memory_order_relaxed);
    if (state.blinking != previous_blink_enabled) state.compare = false;
    if (!text_frame_changed(image, cell_bytes, state)) return FrameOutcome::Unchanged;
    if (!size_frame_buffer(frame, layout.stride, layout.rows * layout.cell_height)) {
        return FrameOutcome::Failed;
    }
    if (state.compare) state.compare = copy_previous_picture(frame);
    const CellBounds redrawn = redraw_cells(frame, layout, image, state);
    frame.changed = state.compare ? redrawn.pixels(layout) : PixelRect{0, 0, frame.width, frame.height};
    remember_phases(state);
    return FrameOutcome::Finished;
}
