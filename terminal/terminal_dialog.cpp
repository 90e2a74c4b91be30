// The message box in a terminal: a framed box over the screen, answered with Y/N or Enter.
#include <algorithm>

#include "display/fonts.h"
#include "errors/errors.h"
#include "host/control.h"
#include "platform/platform.h"
#include "terminal/private/terminal_state.h"

// Shows a message box as a frame drawn over the text page and blocks the calling thread until it
// is answered. terminal_message_box fills dialog_box under paint_mutex through show, then polls
// dialog_key, which the key thread fills while dialog_waiting is set. overlay_dialog only edits
// the grid it is given, so the page returns once a paint leaves the box out.
// install_terminal_dialog must run before message boxes can come here.
DialogBox dialog_box;
std::atomic<bool> dialog_waiting{false};
std::atomic<int32_t> dialog_key{0};

namespace {

constexpr uint32_t kBoxFg = 0xFFFFFF, kBoxBg = 0x0000AA;

std::vector<std::string> lines_of(const DialogBox& box) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = box.text.find('\n', start);
        // On the last line end is npos; substr clamps the huge count to the rest of the text.
        // Empty text still yields one empty line.
        lines.push_back(box.text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    lines.push_back("");
    lines.push_back(box.buttons);
    return lines;
}

void put(TermGrid& grid, int32_t row, int32_t column, uint32_t glyph) {
    // A box larger than the grid starts at 0 and is clipped here at the right and bottom.
    if (row < 0 || row >= grid.rows || column < 0 || column >= grid.columns) return;
    grid.cells[size_t(row) * grid.columns + column] = {glyph, kBoxFg, kBoxBg};
}

void put_text(TermGrid& grid, int32_t row, int32_t column, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t code = static_cast<uint8_t>(text[i]);
        put(grid, row, column + int32_t(i), code < 0x20 ? ' ' : codepage_table[code]);
    }
}

// Y and N answer, Enter takes the default button (Yes, or OK), Ctrl+C (Break) No. Escape
// dismisses an OK box; a Yes/No box has no cancel, so there it does nothing.
MessageBoxAnswer answer_for(int32_t key, MessageBoxButtons buttons) {
    // Failed means "not an answer" here and keeps the caller's loop waiting.
    if (buttons == MessageBoxButtons::Ok)
        return key == 13 || key == 27 ? MessageBoxAnswer::Ok : MessageBoxAnswer::Failed;
    if (key == 'y' || key == 'Y' || key == 13) return MessageBoxAnswer::Yes;
    if (key == 'n' || key == 'N' || key == -1) return MessageBoxAnswer::No;
    return MessageBoxAnswer::Failed;
}

void show(bool open, const char* text, const char* caption, MessageBoxButtons buttons) {
    std::lock_guard<std::mutex> lock(paint_mutex);
    dialog_box.open = open;
    if (open) {
        dialog_box.text = text ? text : "";
        dialog_box.caption = caption ? caption : "";
        dialog_box.buttons =
            buttons == MessageBoxButtons::Ok ? "[Enter] OK" : "[Y]es (Enter)   [N]o";
    }
    // Needs paint_mutex, still held here; it is released on return, so other threads can paint
    // while the box waits.
    paint_locked();
}

MessageBoxAnswer terminal_message_box(const char* text, const char* caption, MessageBoxType type) {
    const MessageBoxButtons buttons =
        type == MessageBoxType::YesNoSystemModal ? MessageBoxButtons::YesNo : MessageBoxButtons::Ok;
    // Cleared before the flag goes up: a key left from an earlier box must not answer this one,
    // and clearing later could lose a fresh key.
    dialog_key.store(0);
    dialog_waiting.store(true);
    show(true, text, caption, buttons);
    MessageBoxAnswer answer = MessageBoxAnswer::Failed;
    while (answer == MessageBoxAnswer::Failed) {
        // A signal that asks the program to stop cannot wait for a player who may be gone.
        if (stop_requested.load(std::memory_order_acquire)) {
            answer = buttons == MessageBoxButtons::Ok ? MessageBoxAnswer::Ok : MessageBoxAnswer::No;
            break;
        }
        // Reads and clears in one step, so a key stored meanwhile is not wiped. There is one slot:
        // a second key within the same pause replaces the first.
        const int32_t key = dialog_key.exchange(0);
        if (key != 0) answer = answer_for(key, buttons);
        if (answer == MessageBoxAnswer::Failed) sleep_ms(10);
    }
    dialog_waiting.store(false);
    show(false, nullptr, nullptr, buttons);
    return answer;
}

}  // namespace

void overlay_dialog(const DialogBox& box, TermGrid& grid) {
    const std::vector<std::string> lines = lines_of(box);
    size_t inner = box.caption.size() + 2;
    for (const std::string& line : lines) inner = std::max(inner, line.size());
    // Two border cells and a space on each side: "[Enter] OK" as the longest line (10) gives width
    // 14, so left is 33 on 80 columns.
    const int32_t width = int32_t(inner) + 4, height = int32_t(lines.size()) + 2;
    const int32_t left = std::max(0, (grid.columns - width) / 2);
    const int32_t top = std::max(0, (grid.rows - height) / 2);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const bool edge_y = y == 0 || y == height - 1, edge_x = x == 0 || x == width - 1;
            uint32_t glyph = ' ';
            if (edge_y && edge_x) {
                glyph = y == 0 ? (x == 0 ? 0x2554 : 0x2557) : (x == 0 ? 0x255A : 0x255D);
            } else if (edge_y) {
                glyph = 0x2550;
            } else if (edge_x) {
                glyph = 0x2551;
            }
            put(grid, top + y, left + x, glyph);
        }
    }
    // Drawn after the frame, since the caption overwrites part of the top border.
    put_text(grid, top, left + 2, " " + box.caption + " ");
    for (size_t i = 0; i < lines.size(); ++i)
        put_text(grid, top + 1 + int32_t(i), left + 2, lines[i]);
    grid.cursor = CursorShape::Hidden;
}

void install_terminal_dialog() { set_message_box_handler(terminal_message_box); }
