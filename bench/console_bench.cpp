// Text output timings as ratios to a plain block move or snprintf of the same bytes, timed
// alternately in the same loop so that a noisy machine slows both sides alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "display/fonts.h"
#include "errors/errors.h"
#include "host/low_memory.h"
#include "strings/strings.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRepeats = 64;  // operations per timed block, well above the clock's resolution
constexpr size_t kRowBytes = 80 * 2;

void start_console() {
    errors_reset_for_tests();
    low_memory_clear();
    strings_init();
    fonts_and_palettes_init();
    console_init();
}

// Times baseline and subject blocks alternately; the reported time is the subject's per
// operation and the counter "ratio" is subject time / baseline time.
template <typename Baseline, typename Subject>
void run_against(benchmark::State& state, Baseline baseline, Subject subject) {
    double baseline_s = 0, subject_s = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kRepeats; ++i) baseline();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (int i = 0; i < kRepeats; ++i) subject();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        baseline_s += std::chrono::duration<double>(t1 - t0).count();
        subject_s += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count() / kRepeats);
    }
    state.counters["baseline_ns"] = baseline_s * 1e9 / double(state.iterations() * kRepeats);
    state.counters["ratio"] = subject_s / baseline_s;
}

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
    start_console();
    static uint8_t cells[25 * kRowBytes];
    run_against(
        state, [] { block_move(cells); },
        [] {
            destination_image->cursor_row = 24;
            new_line();
        });
}
BENCHMARK(BM_ScrollView)->UseManualTime();

// An 80-character PRINT with its line end at the bottom: 80 cells written and one scroll,
// against formatting the same 80 characters with snprintf.
void BM_PrintLine(benchmark::State& state) {
    start_console();
    static const std::string line(80, 'x');
    static char buffer[128];
    string_desc* text = string_from_bytes(line.data(), 80);
    run_against(
        state, [] { std::snprintf(buffer, sizeof buffer, "%s", line.c_str()); },
        [text] {
            destination_image->cursor_row = 24;
            print_text(text, 1);
        });
}
BENCHMARK(BM_PrintLine)->UseManualTime();

// One character, as INPUT echoes a key, against an snprintf of one character.
void BM_PrintCharacter(benchmark::State& state) {
    start_console();
    static char buffer[8];
    string_desc* text = string_from_bytes("7", 1);
    run_against(
        state, [] { std::snprintf(buffer, sizeof buffer, "%c", '7'); },
        [text] {
            destination_image->cursor_col = 10;
            print_text(text, 0);
        });
}
BENCHMARK(BM_PrintCharacter)->UseManualTime();

}  // namespace
