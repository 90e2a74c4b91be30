// The page snapshot: a request counter the window thread raises, answered by the producer.
#include "display/page_snapshot.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "console/console.h"
#include "console/screen.h"
#include "console/shared_page.h"
#include "display/fonts.h"
#include "display/frame_control.h"

namespace {

std::mutex snapshot_mutex;
std::condition_variable snapshot_served;
uint64_t requests = 0, answers = 0;  // under snapshot_mutex
PageSnapshot latest;                 // under snapshot_mutex
// Raised with each request so the producer's check costs one load; written under the mutex.
std::atomic<uint64_t> requested{0};
uint64_t answered_request = 0;  // producer only

// Written by the producer, read by the window thread.
std::atomic<int32_t> cell_width{0}, cell_height{0};

void append_utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string PageSnapshot::text(int32_t column1, int32_t row1, int32_t column2, int32_t row2) const {
    std::string out;
    column1 = std::max(column1, 1);
    row1 = std::max(row1, 1);
    column2 = std::min(column2, columns);
    row2 = std::min(row2, rows);
    for (int32_t row = row1; row <= row2; ++row) {
        std::string line;
        for (int32_t column = column1; column <= column2; ++column) {
            const uint8_t code = codes[size_t(row - 1) * columns + (column - 1)];
            // 0 and 255 show as blanks on the screen.
            append_utf8(line, code == 0 || code == 0xFF ? ' ' : codepage_table[code]);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        if (row != row2) out += '\n';
    }
    return out;
}

bool take_page_snapshot(PageSnapshot* snapshot, int timeout_ms) {
    std::unique_lock lock(snapshot_mutex);
    const uint64_t mine = ++requests;
    requested.store(mine, std::memory_order_release);
    // The refresh thread sleeps while the page stays as it is: the request is a change to it.
    note_page_changed();
    if (!snapshot_served.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                  [mine] { return answers >= mine; })) {
        return false;
    }
    *snapshot = latest;
    return true;
}

void serve_page_snapshot() {
    const uint64_t asked = requested.load(std::memory_order_acquire);
    if (asked == answered_request) return;
    answered_request = asked;
    PageSnapshot page;
    const screen_image* image = display_image.load(std::memory_order_acquire);
    if (image && image->mode == 0 && image->pixels) {
        page.columns = image->width;
        page.rows = image->height;
        const size_t cells = size_t(page.columns) * page.rows;
        std::vector<uint8_t> raw(cells * 2);
        cells_read(raw.data(), image->pixels, cells);
        page.codes.resize(cells);
        for (size_t i = 0; i < cells; ++i) page.codes[i] = raw[i * 2];
    }
    {
        std::lock_guard lock(snapshot_mutex);
        latest = std::move(page);
        answers = asked;
    }
    snapshot_served.notify_all();
}

CellSize text_cell_size() {
    return {cell_width.load(std::memory_order_relaxed), cell_height.load(std::memory_order_relaxed)};
}

void note_text_cell_size(int32_t width, int32_t height) {
    cell_width.store(width, std::memory_order_relaxed);
    cell_height.store(height, std::memory_order_relaxed);
}
