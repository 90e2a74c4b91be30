// The text output engine under random bytes and console statements (WIDTH, LOCATE, VIEW PRINT,
// COLOR, CLS, TAB, SPC, the comma and LPRINT), with the plain transcript watching and key
// waits in between: every statement returns, the cursor and the text view stay on the page,
// nothing is written outside the memory the screen may use, and the transcript holds only
// text and line ends.
#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "console/private/image_store.h"
#include "fuzz/fuzz_support.h"
#include "host/low_memory.h"
#include "strings/strings.h"
#include "transcript/transcript.h"

namespace {

// The parts of low memory these statements must leave alone (still zero after the reset):
// below the BIOS data area, between the string segment and the video memory, and above the
// text pages.
struct Region {
    uint32_t first, end;
};
constexpr Region kUntouched[] = {{0, kBiosDataArea},
                                 {kCmemStringArea + 0x10000, kGraphicsMemory},
                                 {kTextMemory + 0x10000, kLowMemorySize}};

// The bell pauses for a quarter of a second; the fuzzer prints something else in its place.
std::string without_bells(std::string s) {
    std::replace(s.begin(), s.end(), '\x07', 'B');
    return s;
}

// Plain text: no escape sequence, no control code but the line end.
bool transcript_text(std::string_view utf8) {
    for (const char c : utf8) {
        FUZZ_CHECK(static_cast<uint8_t>(c) >= 0x20 || c == '\n',
                   "control code %d in the transcript", int(c));
    }
    return true;
}

void print_bytes(const std::string& s, int32_t newline) {
    print_text(string_from_bytes(s.data(), static_cast<int32_t>(s.size())), newline);
}

void one_statement(FuzzBytes& in) {
    const uint8_t op = in.byte();
    const int32_t passed = in.byte() & 31;
    switch (op % 12) {
        case 0:
            set_width(in.byte() % 3, in.small(), in.small(), passed & 3);
            break;
        case 1:
            locate_cursor(in.small(), in.small(), in.small(), in.small(), in.small(), passed);
            break;
        case 2:
            set_text_view(in.small(), in.small(), passed & 3);
            break;
        case 3:
            set_colors(in.byte(), in.byte(), in.byte(), passed & 7);
            break;
        case 4:
            clear_screen(in.small(), in.byte(), passed & 3);
            break;
        case 5:
            print_text(tab_text(in.wide()), 0);
            break;
        case 6:
            print_text(spc_text(in.wide()), 0);
            break;
        case 7:
            print_comma_zone();
            break;
        case 8: {
            const std::string s = without_bells(in.text(300));
            printer_print(string_from_bytes(s.data(), static_cast<int32_t>(s.size())), op & 1);
            break;
        }
        case 9:
            set_control_chars(in.byte() % 3);
            break;
        case 10:
            transcript_key_wait();  // the program looks for a key and finds none
            break;
        default: {
            const std::string s = without_bells(in.text(300));
            fit_item(string_from_bytes(s.data(), static_cast<int32_t>(s.size())));
            print_bytes(s, op & 1);
            break;
        }
    }
}

void check_page() {
    const screen_image* image = destination_image;
    FUZZ_CHECK(image != nullptr, "no destination");
    const int32_t columns = image_columns(*image), rows = image_rows(*image);
    FUZZ_CHECK(image->cursor_col >= 1 && image->cursor_col <= columns, "cursor column %d of %d",
               int(image->cursor_col), columns);
    FUZZ_CHECK(image->cursor_row >= 1 && image->cursor_row <= rows, "cursor row %d of %d",
               int(image->cursor_row), rows);
    FUZZ_CHECK(image->view_top >= 1 && image->view_top <= image->view_bottom &&
                   image->view_bottom <= rows,
               "view %d-%d of %d rows", image->view_top, image->view_bottom, rows);
    FUZZ_CHECK(image->wrap_pending <= 2, "wrap_pending %d", int(image->wrap_pending));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_reset_runtime();
    transcript_reset_for_tests();
    transcript_add_sink(transcript_text, nullptr);
    transcript_start();
    FuzzBytes in(data, size);
    for (int step = 0; step < 48 && !in.empty(); ++step) {
        const int32_t mark = temp_top;
        one_statement(in);
        string_release_temps(mark, 0);
        // The error dialog's "Yes" goes on with the next statement.
        errors_reset_for_tests();
        set_destination(get_display());
        check_page();
    }
    transcript_finish();
    // memcmp against zeros rather than a loop: the fuzzer instruments every comparison in a loop.
    static const uint8_t zeros[kLowMemorySize] = {};
    for (const Region& r : kUntouched) {
        FUZZ_CHECK(std::memcmp(low_memory + r.first, zeros, r.end - r.first) == 0,
                   "low memory written in 0x%X-0x%X", r.first, r.end - 1);
    }
    return 0;
}
