// INPUT's line editor with a random list of targets and random keys: the line never grows past
// its limit, the cursor stays on the page, and numbers stored are finite and fit their type.
#include <cmath>
#include <cstring>
#include <vector>

#include "console/private/image_store.h"
#include "display/frame_control.h"
#include "fuzz/fuzz_support.h"
#include "host/control.h"
#include "input/input.h"
#include "strings/strings.h"

namespace {

constexpr uint32_t kTypes[] = {
    8, kInputUnsigned | 8, 16, kInputUnsigned | 16, 32, kInputUnsigned | 32, 64,
    kInputUnsigned | 64, kInputFloat | 32, kInputFloat | 64, kInputFloat | 256, kInputString,
};

struct Script {
    std::vector<std::string> keys;
    size_t next = 0;
};
Script script;

// Hands out the keys; once they run out the program is being stopped, so INPUT returns.
string_desc* scripted_key() {
    if (script.next >= script.keys.size()) {
        exit_in_progress = 1;
        return string_new(0, true);
    }
    const std::string& key = script.keys[script.next++];
    return string_from_bytes(key.data(), static_cast<int32_t>(key.size()));
}

// Mostly what numbers and lists are made of, then any byte or an extended key.
std::string key_from(FuzzBytes& in) {
    static const std::string pool = "0123456789-+.EeDd&HhOoBb, \"\b\t\r\x1b";
    const uint8_t b = in.byte();
    if (b < 200) return std::string(1, pool[b % pool.size()]);
    if (b < 240) {
        const uint8_t code = in.byte();
        return std::string(1, static_cast<char>(code == 7 ? 'x' : code));  // no bell's pause
    }
    return std::string(1, '\0') + static_cast<char>(in.byte());
}

void check_stored(uint32_t type, const uint8_t* storage) {
    if (!(type & kInputFloat)) return;
    const int size = static_cast<int>(type & kInputSizeBits);
    long double value;
    if (size == 32) {
        float f;
        std::memcpy(&f, storage, 4);
        value = f;
    } else if (size == 64) {
        double d;
        std::memcpy(&d, storage, 8);
        value = d;
    } else {
        std::memcpy(&value, storage, sizeof value);
    }
    FUZZ_CHECK(std::isfinite(value), "a %d-bit float target holds a non-finite value", size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_reset_runtime();
    set_input_key_source(scripted_key);
    auto_display = 1;  // frames are the refresh thread's; there is none here to wait for
    FuzzBytes in(data, size);
    const int32_t count = 1 + in.byte() % 4;
    alignas(16) static uint8_t storage[5][16];
    std::memset(storage, 0, sizeof storage);
    for (int32_t i = 1; i <= count; ++i) {
        input_types[i] = kTypes[in.byte() % std::size(kTypes)];
        input_targets[i] = (input_types[i] & kInputString) ? static_cast<void*>(string_new(0, false))
                                                           : storage[i];
    }
    script = Script{};
    while (!in.empty() && script.keys.size() < 600) script.keys.push_back(key_from(in));
    script.keys.push_back("\r");
    const int32_t mark = temp_top;
    input_line(count, in.byte() & 1);
    string_release_temps(mark, 0);
    const screen_image* image = destination_image;
    FUZZ_CHECK(image->cursor_col >= 1 && image->cursor_col <= image_columns(*image) &&
                   image->cursor_row >= 1 && image->cursor_row <= image_rows(*image),
               "cursor at %d,%d", int(image->cursor_col), int(image->cursor_row));
    for (int32_t i = 1; i <= count; ++i) {
        check_stored(input_types[i], storage[i]);
        if (input_types[i] & kInputString) {
            FUZZ_CHECK(static_cast<string_desc*>(input_targets[i])->len <= kMaxInputLength,
                       "a string target longer than a line");
        }
    }
    exit_in_progress = 0;
    return 0;
}
