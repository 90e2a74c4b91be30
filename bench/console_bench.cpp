// Text output timings as ratios to a plain block move or snprintf of the same bytes, timed
// alternately in the same loop so that a noisy machine slows both sides alike.
#include <benchmark/benchmark.h>

#include "bench/ratio.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "strings/strings.h"
#include "tests/support/runtime_reset.h"

namespace {

constexpr int kRepeats = 64;  // operations per timed block, well above the clock's resolution
constexpr size_t kRowBytes = 80 * 2;

// What one scroll of rows 1-24 must cost: one memmove of 23 rows and one 80-cell row fill.
void block_move(uint8_t* cells) {
    std::memmove(cells, cells + kRowBytes, 23 * kRowBytes);
    uint8_t* row = cells + 23 * kRowBytes;
    for (size_t i = 0; i < kRowBytes; i += 2) {
        row[i] = ' ';
        row[i + 1] = 7;
    }
}

// A line end on the view's last row: the 24-row view scrolls.
void BM_ScrollView(benchmark::State& state) {
    reset_runtime_for_tests();
    static uint8_t cells[25 * kRowBytes];
    run_against(state, kRepeats, [] { block_move(cells); },
        [] {
            destination_image->cursor_row = 24;
            new_line();
        });
}
BENCHMARK(BM_ScrollView)->UseManualTime();

// An 80-character PRINT with its line end at the bottom: 80 cells written and one scroll,
// against formatting the same 80 characters with snprintf.
void BM_PrintLine(benchmark::State& state) {
    reset_runtime_for_tests();
    static const std::string line(80, 'x');
    static char buffer[128];
    string_desc* text = string_from_bytes(line.data(), 80);
    run_against(state, kRepeats, [] { std::snprintf(buffer, sizeof buffer, "%s", line.c_str()); },
        [text] {
            destination_image->cursor_row = 24;
            print_text(text, 1);
        });
}
BENCHMARK(BM_PrintLine)->UseManualTime();

// One character, as INPUT echoes a key, against an snprintf of one character.
void BM_PrintCharacter(benchmark::State& state) {
    reset_runtime_for_tests();
    static char buffer[8];
    string_desc* text = string_from_bytes("7", 1);
    run_against(state, kRepeats, [] { std::snprintf(buffer, sizeof buffer, "%c", '7'); },
        [text] {
            destination_image->cursor_col = 10;
            print_text(text, 0);
        });
}
BENCHMARK(BM_PrintCharacter)->UseManualTime();

}  // namespace
