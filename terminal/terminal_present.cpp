// terminal_present: the visible page read in a page read section, then painted.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "console/shared_page.h"
#include "display/fonts.h"
#include "display/frame_control.h"
#include "platform/platform.h"
#include "terminal/private/terminal_state.h"

std::mutex paint_mutex;

namespace {

// Under paint_mutex from here on.
TermGrid page;   // the visible page as last read
TermGrid shown;  // what the terminal shows now
int32_t terminal_columns = 80, terminal_rows = 25;
ColourDepth depth = ColourDepth::Ansi16;

void read_terminal_size() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        terminal_columns = size.ws_col;
        terminal_rows = size.ws_row;
    }
}

// Steady block for a cursor of four scan lines or more (or one that wraps), else underline.
CursorShape cursor_shape(const screen_image& image) {
    if (image.cursor_visible != 1) return CursorShape::Hidden;
    if (image.cursor_stop < image.cursor_start || image.cursor_stop - image.cursor_start >= 3)
        return CursorShape::Block;
    return CursorShape::Underline;
}

void write_notice(TermGrid& grid, int32_t row, const std::string& text) {
    if (row < 0 || row >= grid.rows) return;
    for (int32_t i = 0; i < grid.columns; ++i) {
        TermCell& cell = grid.cells[size_t(row) * grid.columns + i];
        cell = {i < int32_t(text.size()) ? uint32_t(uint8_t(text[i])) : uint32_t(' '), 0xFFFFFF,
                0xAA0000};
    }
}

// What the last read saw, to skip decoding a page that has not changed (an idle prompt): a
// private copy of the cells, taken with the relaxed loads a page that the program thread
// writes needs, and decoded from there.
std::string last_cells;
uint32_t last_palette[16] = {};
uint64_t last_look = ~0ull;

// The page from last_cells, which unchanged_since_last_read has just filled.
void read_text_page(const screen_image& image, int32_t phase) {
    const uint32_t* palette = image.palette ? image.palette : default_palette;
    page.columns = image.width;
    page.rows = image.height;
    page.cells.resize(size_t(page.columns) * page.rows);
    for (size_t i = 0; i < page.cells.size(); ++i) {
        const uint8_t code = uint8_t(last_cells[i * 2]), attribute = uint8_t(last_cells[i * 2 + 1]);
        const text_colours colours = decode_text_attribute(attribute, phase);
        const uint32_t glyph = code == 0 || code == 0xFF ? ' ' : codepage_table[code];
        page.cells[i] = {glyph, palette[colours.fg] & 0xFFFFFF, palette[colours.bg] & 0xFFFFFF};
    }
    page.cursor_column = image.cursor_col - 1;
    page.cursor_row = image.cursor_row - 1;
    // A line end owed after a bare LOCATE shows the cursor where the next character goes.
    if (image.wrap_pending == 2 && page.cursor_row != image.height - 1) {
        page.cursor_column = 0;
        ++page.cursor_row;
    }
    // The terminal blinks the cursor itself: a blink flip changes only blinking characters.
    page.cursor = cursor_shape(image);
}

void read_graphics_notice() {
    page = TermGrid{};
    page.columns = 80;
    page.rows = 25;
    page.cells.assign(size_t(80) * 25, TermCell{});
    write_notice(page, 12,
                 "  A graphics screen mode is showing: it cannot be drawn in a terminal.");
}

uint64_t look_of(const screen_image& image, int32_t phase) {
    return uint64_t(image.cursor_col) | uint64_t(image.cursor_row) << 16 |
           uint64_t(image.cursor_visible) << 32 | uint64_t(image.cursor_start) << 40 |
           uint64_t(image.cursor_stop) << 48 | uint64_t(image.wrap_pending & 3) << 56 |
           uint64_t(phase) << 58 | uint64_t(blink_enabled.load(std::memory_order_relaxed)) << 59;
}

// True when the text page, its cursor and the blink phase are as last read.
bool unchanged_since_last_read(const screen_image& image, int32_t phase) {
    const size_t bytes = size_t(image.width) * image.height * 2;
    const uint64_t look = look_of(image, phase);
    auto* copy = reinterpret_cast<uint8_t*>(last_cells.data());
    if (look == last_look && last_cells.size() == bytes &&
        cells_equal(image.pixels, copy, bytes / 2)) {
        return true;
    }
    last_look = look;
    last_cells.resize(bytes);
    cells_read(reinterpret_cast<uint8_t*>(last_cells.data()), image.pixels, bytes / 2);
    return false;
}

// The page read while no screen rebuild runs; false when a rebuild held it back or nothing
// changed since the last read.
bool read_visible_page() {
    bool fresh = true;
    const PageReadSection reading;
    if (!reading.open()) return false;
    const screen_image* image = display_image.load(std::memory_order_acquire);
    if (!image || !image->pixels) return false;
    const int32_t phase = (blink_counter.load(std::memory_order_relaxed) >> 3) & 1;
    if (image->mode == 0) {
        const uint32_t* palette = image->palette ? image->palette : default_palette;
        // A palette change shows without any cell changing.
        const bool same_palette = std::memcmp(last_palette, palette, sizeof last_palette) == 0;
        if (unchanged_since_last_read(*image, phase) && same_palette) {
            fresh = false;
        } else {
            std::memcpy(last_palette, palette, sizeof last_palette);
            read_text_page(*image, phase);
        }
    } else {
        last_look = ~0ull;
        read_graphics_notice();
    }
    return fresh || terminal_resized.load(std::memory_order_relaxed);
}

// The first page row and column shown when the page does not fit: they follow the cursor, so
// that the row being typed on is always in view (the last rows while the cursor is there).
int32_t first_row = 0, first_column = 0;

int32_t follow(int32_t first, int32_t cursor, int32_t shown, int32_t total) {
    if (cursor < first) first = cursor;
    if (cursor >= first + shown) first = cursor - shown + 1;
    return std::clamp(first, 0, std::max(0, total - shown));
}

// The part of the page around the cursor that fits, with a notice on the terminal's last row,
// below the page rows shown, when some does not fit.
TermGrid fit_to_terminal() {
    TermGrid grid;
    const bool fits = page.columns <= terminal_columns && page.rows <= terminal_rows;
    grid.columns = std::min(page.columns, terminal_columns);
    const int32_t page_rows =
        std::max(0, std::min(page.rows, fits ? terminal_rows : terminal_rows - 1));
    grid.rows = page_rows + (fits ? 0 : 1);
    grid.cells.assign(size_t(grid.columns) * grid.rows, TermCell{});
    first_row = fits ? 0 : follow(first_row, page.cursor_row, page_rows, page.rows);
    first_column = fits ? 0 : follow(first_column, page.cursor_column, grid.columns, page.columns);
    for (int32_t row = 0; row < page_rows; ++row) {
        for (int32_t column = 0; column < grid.columns; ++column) {
            grid.cells[size_t(row) * grid.columns + column] =
                page.cells[size_t(row + first_row) * page.columns + column + first_column];
        }
    }
    if (!fits && grid.rows > 0) {
        write_notice(grid, grid.rows - 1,
                     "Terminal too small: the page is " + std::to_string(page.columns) + " x " +
                         std::to_string(page.rows) + ", rows " + std::to_string(first_row + 1) +
                         "-" + std::to_string(first_row + page_rows) + " shown");
    }
    grid.cursor_column = page.cursor_column - first_column;
    grid.cursor_row = page.cursor_row - first_row;
    const bool in_view = grid.cursor_row >= 0 && grid.cursor_row < page_rows &&
                         grid.cursor_column >= 0 && grid.cursor_column < grid.columns;
    grid.cursor = in_view ? page.cursor : CursorShape::Hidden;
    return grid;
}

}  // namespace

void paint_locked() {
    if (page.cells.empty()) return;
    if (terminal_resized.exchange(false)) {
        read_terminal_size();
        shown = TermGrid{};
    }
    TermGrid next = fit_to_terminal();
    if (dialog_box.open) overlay_dialog(dialog_box, next);
    if (next.cells == shown.cells && next.cursor == shown.cursor &&
        next.cursor_column == shown.cursor_column && next.cursor_row == shown.cursor_row &&
        next.columns == shown.columns) {
        return;
    }
    terminal_write(paint_changes(shown, next, depth));
    shown = std::move(next);
}

// The terminal takes the frame producer's place: the same read section, the same one-more-frame
// switch and the same "frame made" signal, with cells instead of pixels.
void terminal_present() {
    {
        std::lock_guard<std::mutex> lock(paint_mutex);
        if (!screen_hidden.load(std::memory_order_relaxed) && read_visible_page()) paint_locked();
    }
    int32_t one_more = -1;
    auto_display.compare_exchange_strong(one_more, 0, std::memory_order_relaxed);
    frame_produced.store(true, std::memory_order_release);
}

// A key's echo shows as soon as the program has printed it rather than at the next frame.
void terminal_follow_up() {
    if (auto_display.load(std::memory_order_acquire) == 0) return;
    std::lock_guard<std::mutex> lock(paint_mutex);
    if (!screen_hidden.load(std::memory_order_relaxed) && read_visible_page()) paint_locked();
}

void terminal_open() {
    depth = colour_depth_from(std::getenv("COLORTERM"), std::getenv("TERM"));
    read_terminal_size();
    install_terminal_dialog();
    if (!tty_enter()) {
        terminal_restore();
        std::fprintf(stderr, "keldora: the terminal cannot be put into raw mode\n");
        process_exit(1);
    }
}

namespace {

// Written once by start-up; read at exit.
std::atomic<bool> final_screen_copy{false};

// The last page as plain text: trailing spaces and empty rows dropped.
std::string page_text() {
    std::string text;
    size_t kept = 0;
    for (int32_t row = 0; row < page.rows; ++row) {
        std::string line;
        for (int32_t column = 0; column < page.columns; ++column) {
            append_utf8(line, page.cells[size_t(row) * page.columns + column].glyph);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
        if (!line.empty()) kept = text.size();
    }
    text.resize(kept);
    return text;
}

void write_plain(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

void set_final_screen_copy(bool on) { final_screen_copy.store(on); }

void terminal_exit() {
    const bool was_raw = terminal_raw.load();
    terminal_restore();
    if (!was_raw || !final_screen_copy.load()) return;
    // The refresh thread may be painting; a paint that never lets go (a crash inside it) costs
    // only the copy.
    for (int tries = 0; tries < 100; ++tries) {
        if (paint_mutex.try_lock()) {
            const std::string text = page_text();
            paint_mutex.unlock();
            write_plain(text);
            return;
        }
        sleep_ms(1);
    }
}
