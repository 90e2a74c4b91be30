// input_line: INPUT's line editor, checking the whole line after every key.
#include <string>

#include "console/console.h"
#include "display/frame_control.h"
#include "display/frame_pool.h"
#include "errors/errors.h"
#include "host/control.h"
#include "input/input.h"
#include "input/keyboard.h"
#include "input/private/graphics_cursor.h"
#include "input/private/line_check.h"
#include "platform/platform.h"
#include "program/frame.h"
#include "strings/strings.h"

namespace {

// Set by tests only, before the calls they make on the same thread.
InputKeySource key_source = nullptr;

// With a blinking graphics cursor INPUT looks at key_queue this often. Otherwise it sleeps
// until a key arrives or the shutdown starts, with this bound as a safety net.
constexpr int32_t kPollMs = 10;
constexpr int32_t kIdleWaitMs = 60000;
constexpr int32_t kTabWidth = 8;

// One INPUT call. `entry` is the line typed so far, cut back after each key until it passes
// the check.
struct LineEditor {
    int32_t count = 0;
    bool line_mode = false;
    int32_t temp_mark = 0;
    std::string entry;
    int32_t snapshot_a = 0, snapshot_b = 0;  // snapshot_a: the screen before the first key
    screen_image* destination = nullptr;     // image records never move
    int16_t start_col = 1, start_row = 1;
    uint8_t start_wrap = 0;
    int32_t pending_spaces = 0;
    GraphicsCursor cursor;
};

// What INPUT changes on the screen and puts back at the end.
struct SavedSettings {
    int32_t auto_display = 1;
    int32_t source = 0;
    uint8_t cursor_visible = 0;
};

void print_character(uint8_t code) { print_text(string_from_bytes(&code, 1), 0); }

// Image handles are negative slot numbers; slots 0 and 1 are never handed out.
bool is_image_handle(int32_t handle) { return handle < -1; }

// Between reads: the temporaries of the wait go, and no checkpoint may run meanwhile.
void release_wait_temporaries(int32_t mark) {
    const int32_t suppressed = checkpoint_suppressed;
    checkpoint_suppressed = 1;
    string_release_temps(mark, 0);
    checkpoint_suppressed = suppressed;
}

// The next one-character key; -1 when the program is being stopped.
int32_t next_key(LineEditor* e) {
    if (e->pending_spaces > 0) {
        --e->pending_spaces;
        return ' ';
    }
    for (;;) {
        graphics_cursor_update(&e->cursor, clock_ms());
        // Read before looking at the queue, so that a key arriving in between ends the wait.
        const uint32_t seen = program_wake.count();
        string_desc* key = key_source ? key_source() : read_key();
        const bool nothing = !key || key->len == 0;
        const int32_t code = key && key->len == 1 ? key->chars[0] : -1;
        release_wait_temporaries(e->temp_mark);
        if (exit_in_progress.load(std::memory_order_acquire)) return -1;
        if (code >= 0) return code;
        if (!nothing || key_source) continue;
        if (graphics_cursor_blinks(e->cursor)) {
            sleep_ms(kPollMs);
        } else {
            program_wake.wait_for_change(seen, kIdleWaitMs);
        }
    }
}

// Shows entry as if typed from the start position: snapshot_a's screen is copied into
// snapshot_b, the text printed there, and the result copied back. The cursor and the owed line
// end are taken from snapshot_b, so the next key continues exactly where the text ends.
void redraw(LineEditor* e) {
    const int32_t destination = get_destination();
    copy_image_contents(e->snapshot_a, e->snapshot_b);
    set_destination(e->snapshot_b);
    screen_image* copy = destination_image;
    copy->cursor_col = e->start_col;
    copy->cursor_row = e->start_row;
    copy->wrap_pending = e->start_wrap;
    for (char c : e->entry) print_character(static_cast<uint8_t>(c));
    set_destination(destination);
    copy_image_contents(e->snapshot_b, destination);
    destination_image->cursor_col = copy->cursor_col;
    destination_image->cursor_row = copy->cursor_row;
    destination_image->wrap_pending = copy->wrap_pending;
}

// Takes characters back off the end until the line passes the check.
void settle(LineEditor* e) {
    while (!check_line(e->entry, e->count, e->line_mode) && !e->entry.empty()) {
        e->entry.pop_back();
        redraw(e);
    }
}

void type_character(LineEditor* e, uint8_t code) {
    if (static_cast<int32_t>(e->entry.size()) >= kMaxInputLength) return;
    e->entry += static_cast<char>(code);
    print_character(code);
    settle(e);
}

// Acts on one key; true on Enter.
bool act_on_key(LineEditor* e, int32_t key) {
    switch (key) {
        case 7:
            print_character(7);
            break;
        case 10:
        case 11:
        case 12:
        case 28:
        case 29:
        case 30:
        case 31:
            break;
        case 9:
            e->pending_spaces = kTabWidth - static_cast<int32_t>(e->entry.size() % kTabWidth);
            break;
        case 8:
            if (e->entry.empty()) break;
            e->entry.pop_back();
            redraw(e);
            settle(e);
            break;
        case 13:
            return true;
        default:
            type_character(e, static_cast<uint8_t>(key));
            break;
    }
    return false;
}

// Snapshots, start position, line mode, cleared targets. false when a snapshot failed.
bool start(LineEditor* e, SavedSettings* saved, int32_t count) {
    saved->auto_display = auto_display.exchange(1, std::memory_order_acq_rel);
    saved->source = get_source();
    set_source(get_destination());
    e->snapshot_a = copy_image(get_destination(), 0, 0);
    if (!is_image_handle(e->snapshot_a)) runtime_error(516);
    e->snapshot_b = copy_image(get_destination(), 0, 0);
    if (!is_image_handle(e->snapshot_b)) runtime_error(517);
    e->destination = destination_image;
    if (!is_image_handle(e->snapshot_a) || !is_image_handle(e->snapshot_b) || !e->destination) {
        return false;
    }
    e->start_col = e->destination->cursor_col;
    e->start_row = e->destination->cursor_row;
    e->start_wrap = e->destination->wrap_pending;
    saved->cursor_visible = e->destination->cursor_visible;
    e->destination->cursor_visible = 1;
    note_page_changed();
    e->cursor.image = e->destination;
    e->count = count;
    e->line_mode =
        (input_types[1] & (kInputString | kInputWholeLine)) == (kInputString | kInputWholeLine);
    if (e->line_mode) input_types[1] = kInputLineModeType;
    clear_targets(count);
    settle(e);
    return true;
}

// After Enter: the line end, the settings put back, and with frames off one frame of the line.
void finish(LineEditor* e, const SavedSettings& saved, int32_t newline) {
    if (newline == 1) print_text(empty_string, 1);
    e->destination->cursor_visible = saved.cursor_visible;
    note_page_changed();
    free_image(e->snapshot_a, 1);
    free_image(e->snapshot_b, 1);
    if (saved.auto_display == 0) {
        // start turned frames on, so this waits for the producer's frame of the line (a
        // hidden screen gets none, and no wait); a shutdown meanwhile parks the thread here.
        display_now();
        auto_display.store(0, std::memory_order_release);
    }
    if (saved.source != 0) set_source(saved.source);
}

}  // namespace

void set_input_key_source(InputKeySource source) { key_source = source; }

// INPUT: reads and checks one line for targets 1..count. On a stop request while it waits for
// keys it returns at once and leaves everything as it is; the caller parks the program thread.
void input_line(int32_t count, int32_t newline) {
    if (pending_error) return;
    if (count < 1 || count > kMaxInputTargets) {
        runtime_error(5);
        return;
    }
    LineEditor editor;
    SavedSettings saved;
    editor.temp_mark = temp_top;
    if (!start(&editor, &saved, count)) return;
    for (;;) {
        const int32_t key = next_key(&editor);
        if (key < 0) return;
        graphics_cursor_remove(&editor.cursor);
        if (act_on_key(&editor, key)) break;
    }
    finish(&editor, saved, newline);
    string_release_temps(editor.temp_mark, 0);
}
