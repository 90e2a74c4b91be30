// KEY n and KEY LIST: the soft-key texts of the function keys and user-defined trap keys.
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/private/console_state.h"
#include "console/private/error_numbers.h"
#include "errors/errors.h"
#include "input/key_table.h"
#include "strings/strings.h"

namespace {

constexpr int32_t kMaxSoftKeyLength = 15;

bool is_soft_key(int32_t number) {
    return (number >= 1 && number <= 10) || number == 30 || number == 31;
}
bool is_trap_key(int32_t number) { return number >= 15 && number <= 29; }

// A trap key's text is its shift flags (any bytes, or-ed) followed by its scan code.
void define_trap_key(key_table_entry* entry, const string_desc* text) {
    entry->trap_scan_code = 0;
    entry->trap_shift_flags = 0;
    if (!text || text->len == 0) return;
    for (int32_t i = 0; i + 1 < text->len; ++i) entry->trap_shift_flags |= text->chars[i];
    entry->trap_scan_code = text->chars[text->len - 1];
}

// Characters that would act as control codes are listed as spaces.
uint8_t listed_character(uint8_t code) {
    bool control = (code >= 7 && code <= 13) || (code >= 28 && code <= 31);
    return control ? ' ' : code;
}

}  // namespace

// KEY n, text: a soft-key text (1-10, 30, 31) or a trapped key's scan code and shifts (15-29).
void set_soft_key(int32_t number, string_desc* text) {
    if (pending_error) return;
    int32_t length = text ? text->len : 0;
    if (is_trap_key(number)) {
        define_trap_key(&key_table[number], text);
        return;
    }
    if (!is_soft_key(number) || length > kMaxSoftKeyLength) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    string_desc*& stored = key_table[number].soft_key_text;
    if (!stored) stored = string_new(0, false);
    string_assign(stored, text ? text : empty_string);
    key_line_redraw = 1;
    refresh_key_line();
}

// KEY LIST: one line per function key, "F", its number and its text.
void key_list() {
    if (pending_error) return;
    int32_t mark = temp_top;
    for (int32_t key = 1; key <= 12; ++key) {
        const string_desc* text = key_table[soft_key_entry(key)].soft_key_text;
        int32_t text_length = text ? text->len : 0;
        char head[8];
        int32_t head_length = std::snprintf(head, sizeof head, key <= 9 ? "F%d  " : "F%d ", key);
        string_desc* line = string_new(head_length + text_length, true);
        std::memcpy(line->chars, head, static_cast<size_t>(head_length));
        // Read after string_new: making the line may move the text's characters.
        for (int32_t i = 0; i < text_length; ++i)
            line->chars[head_length + i] = listed_character(text->chars[i]);
        print_text(line, 1);
    }
    string_release_temps(mark, 0);
}
