// The transcript's page model: which rows of the visible page the reader has seen, and the
// unfinished line written so far.
#include "transcript/transcript.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "display/fonts.h"
#include "display/frame_control.h"
#include "errors/errors.h"
#include "input/keyboard.h"

namespace {

constexpr size_t kWriteAtBytes = 16384;  // gathered output is written once it is this long
constexpr int32_t kNoRow = -1;
constexpr int32_t kOwnLine = -2;  // the open line is the transcript's own text, not a row
constexpr int kFinishWaitMs = 1000;

struct Sink {
    TranscriptWriter write;
    void (*on_gone)();
    bool gone;
};

// Everything below is under transcript_mutex.
std::mutex transcript_mutex;
std::vector<Sink> sinks;
std::string gathered;  // UTF-8 not yet written

// What the reader has seen of the visible page, one code page 437 text per row without its
// trailing spaces, for the page `model` of `model_width` x rows.
const screen_image* model = nullptr;
int32_t model_width = 0;
std::vector<std::string> seen;
// The unfinished line: the row (or kOwnLine), and its text written so far, no trailing spaces.
int32_t open_row = kNoRow;
std::string open_text;
// The row the last line end moved the cursor to: a line end there is the program printing a
// line, blank or not; elsewhere only a changed row is written.
int32_t fresh_row = kNoRow;

void append_glyph(std::string& out, uint8_t code) {
    uint32_t glyph = code == 0 || code == 0xFF ? ' ' : codepage_table[code];
    if (glyph < 0x20) glyph = ' ';
    if (glyph < 0x80) {
        out += static_cast<char>(glyph);
    } else if (glyph < 0x800) {
        out += static_cast<char>(0xC0 | (glyph >> 6));
        out += static_cast<char>(0x80 | (glyph & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (glyph >> 12));
        out += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (glyph & 0x3F));
    }
}

void gather(std::string_view cp437) {
    for (char c : cp437) append_glyph(gathered, static_cast<uint8_t>(c));
}

void write_gathered() {
    if (gathered.empty()) return;
    for (Sink& sink : sinks) {
        if (sink.gone || sink.write(gathered)) continue;
        sink.gone = true;
        if (sink.on_gone) sink.on_gone();
    }
    gathered.clear();
}

std::string row_cells(const screen_image& page, int32_t row) {
    std::string cells(page.width, ' ');
    const uint8_t* cell = page.pixels + size_t(row) * page.width * 2;
    for (int32_t column = 0; column < page.width; ++column) {
        const uint8_t code = cell_code(cell_load(cell + column * 2));
        cells[column] = code == 0 || code == 0xFF ? ' ' : static_cast<char>(code);
    }
    return cells;
}

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool is_row(int32_t row) { return row >= 0 && row < int32_t(seen.size()); }

void close_open_line() {
    if (open_row == kNoRow) return;
    gathered += '\n';
    if (is_row(open_row)) seen[open_row] = open_text;
    open_row = kNoRow;
    open_text.clear();
}

// The row as a line; when it goes on from the unfinished line, only the rest is written.
void write_row(int32_t row, const std::string& cells) {
    const std::string text = trimmed(cells);
    if (open_row == row && cells.starts_with(open_text)) {
        gather(std::string_view(text).substr(open_text.size()));
        gathered += '\n';
        open_row = kNoRow;
        open_text.clear();
    } else {
        close_open_line();
        gather(text);
        gathered += '\n';
    }
    seen[row] = text;
}

// A new page (a screen mode, a page flip, another size) starts blank for the reader.
void follow_page(const screen_image& page) {
    if (&page == model && page.width == model_width && int32_t(seen.size()) == page.height) {
        return;
    }
    if (open_row != kOwnLine) close_open_line();
    model = &page;
    model_width = page.width;
    seen.assign(page.height, std::string());
    // The cursor's row is where the program prints next: a line end there, before anything was
    // printed, is a blank line of the program's.
    fresh_row = page.cursor_row - 1;
}

bool shows_text(const screen_image* page) { return page && page->text && page->pixels; }

void on_line_end(const screen_image& page, int32_t cursor_row, bool scrolls) {
    std::lock_guard lock(transcript_mutex);
    follow_page(page);
    const int32_t row = cursor_row - 1;
    if (is_row(row)) {
        const std::string cells = row_cells(page, row);
        if (row == fresh_row || row == open_row || trimmed(cells) != seen[row]) {
            write_row(row, cells);
        }
    }
    const int32_t top = std::max<int32_t>(page.view_top, 1) - 1;
    const int32_t bottom = std::min<int32_t>(page.view_bottom, page.height) - 1;
    if (scrolls && top <= bottom) {
        // The top row leaves the page: written first if the reader has not seen it.
        const std::string cells = row_cells(page, top);
        if (top == open_row || (trimmed(cells) != seen[top] && !trimmed(cells).empty())) {
            write_row(top, cells);
        }
        for (int32_t r = top; r < bottom; ++r) seen[r] = std::move(seen[r + 1]);
        seen[bottom].clear();
        if (open_row > top && open_row <= bottom) --open_row;
        fresh_row = bottom;
    } else {
        fresh_row = row + 1;
    }
    if (gathered.size() >= kWriteAtBytes) write_gathered();
}

// Rows changed since the reader saw them, then the cursor's row up to the cursor.
void catch_up_with_page() {
    const screen_image* page = display_image.load(std::memory_order_acquire);
    if (!shows_text(page)) return;
    follow_page(*page);
    const int32_t cursor = page->cursor_row - 1;
    const int32_t before_cursor = page->wrap_pending ? page->width : page->cursor_col - 1;
    for (int32_t row = 0; row < int32_t(seen.size()); ++row) {
        const std::string cells = row_cells(*page, row);
        const std::string text = trimmed(cells);
        const bool prompt_row = row == cursor && int32_t(text.size()) <= before_cursor;
        if (prompt_row) continue;
        if (row == open_row) {
            if (text == open_text) {
                close_open_line();
            } else {
                write_row(row, cells);
            }
        } else if (text != seen[row]) {
            if (text.empty()) {
                seen[row].clear();
            } else {
                write_row(row, cells);
            }
        }
    }
    if (!is_row(cursor)) return;
    const std::string cells = row_cells(*page, cursor);
    const std::string text = trimmed(cells);
    if (int32_t(text.size()) > before_cursor) return;
    if (open_row == cursor && text.starts_with(open_text)) {
        gather(std::string_view(text).substr(open_text.size()));
        open_text = text;
        return;
    }
    if (text.empty() || text == seen[cursor]) return;  // nothing new: an open line stays open
    close_open_line();
    gather(text);
    open_row = cursor;
    open_text = text;
}

}  // namespace

void transcript_add_sink(TranscriptWriter writer, void (*on_gone)()) {
    std::lock_guard lock(transcript_mutex);
    sinks.push_back({writer, on_gone, false});
}

bool transcript_active() {
    std::lock_guard lock(transcript_mutex);
    return !sinks.empty();
}

namespace {

// An error dialog answered in a window or a terminal, written as the plain front-end asks it.
void note_error_dialog(const std::string& question, bool yes) {
    transcript_write_line(question + (yes ? " Y" : " N"));
}

}  // namespace

void transcript_start() {
    set_line_end_observer(on_line_end);
    set_key_wait_observer(transcript_key_wait);
    set_error_dialog_observer(note_error_dialog);
}

void transcript_key_wait() {
    const bool changed = transcript_page_changed.load(std::memory_order_relaxed) &&
                         transcript_page_changed.exchange(false, std::memory_order_acq_rel);
    std::lock_guard lock(transcript_mutex);
    if (changed) catch_up_with_page();
    write_gathered();
}

void transcript_write_line(std::string_view cp437, bool partial) {
    transcript_page_changed.store(false, std::memory_order_relaxed);
    std::lock_guard lock(transcript_mutex);
    catch_up_with_page();
    if (open_row != kOwnLine) close_open_line();
    gather(cp437);
    if (partial) {
        open_row = kOwnLine;
        open_text.append(cp437);
    } else {
        gathered += '\n';
        open_row = kNoRow;
        open_text.clear();
    }
    write_gathered();
}

void transcript_flush() {
    std::lock_guard lock(transcript_mutex);
    write_gathered();
}

void transcript_finish() {
    std::unique_lock lock(transcript_mutex, std::defer_lock);
    const auto give_up =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kFinishWaitMs);
    while (!lock.try_lock()) {
        if (std::chrono::steady_clock::now() > give_up) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // This may run on any thread: the page is read only where no screen rebuild can free it.
    // A rebuild under way leaves the page alone; what was gathered still goes out.
    {
        const PageReadSection reading;
        if (reading.open()) catch_up_with_page();
    }
    close_open_line();
    write_gathered();
}

void transcript_reset_for_tests() {
    set_line_end_observer(nullptr);
    set_key_wait_observer(nullptr);
    set_error_dialog_observer(nullptr);
    std::lock_guard lock(transcript_mutex);
    sinks.clear();
    gathered.clear();
    model = nullptr;
    model_width = 0;
    seen.clear();
    open_row = kNoRow;
    open_text.clear();
    fresh_row = kNoRow;
}
