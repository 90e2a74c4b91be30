// Keyboard and INPUT timings as ratios to an snprintf or a frame memcpy, timed alternately in
// the same loop so that a noisy machine slows both sides alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "display/fonts.h"
#include "display/frame_control.h"
#include "errors/errors.h"
#include "host/control.h"
#include "host/low_memory.h"
#include "input/input.h"
#include "input/keyboard.h"
#include "strings/strings.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRepeats = 16;                   // operations per timed block
constexpr size_t kFrameBytes = 640 * 400 * 4;  // one display frame
constexpr size_t kPageBytes = 80 * 25 * 2;     // one text page

void start_runtime() {
    errors_reset_for_tests();
    control_reset_for_tests();
    low_memory_clear();
    strings_init();
    fonts_and_palettes_init();
    keyboard_init();
    console_init();
    auto_display = 1;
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

// The keys INPUT reads, one per call, over and over.
std::vector<std::string> script;
size_t next_key = 0;
string_desc* scripted_key() {
    const std::string& key = script[next_key++ % script.size()];
    return string_from_bytes(key.data(), static_cast<int32_t>(key.size()));
}

void set_script(const std::string& keys) {
    script.clear();
    for (char c : keys) script.emplace_back(1, c);
    next_key = 0;
    set_input_key_source(scripted_key);
}

// One key from the window to INKEY$: press, release, read back, against an snprintf of it.
void BM_KeyPressToQueue(benchmark::State& state) {
    start_runtime();
    static char buffer[8];
    run_against(
        state, [] { std::snprintf(buffer, sizeof buffer, "%c", 'a'); },
        [] {
            key_down('a');
            key_up('a');
            benchmark::DoNotOptimize(take_queued_key());
        });
}
BENCHMARK(BM_KeyPressToQueue)->UseManualTime();

// A whole guess of the game: INPUT of "123" and Enter into a SINGLE, snapshots included,
// against a memcpy of one 80 x 25 text page (what each snapshot copies).
void BM_InputGuess(benchmark::State& state) {
    start_runtime();
    static std::vector<uint8_t> from(kPageBytes), to(kPageBytes);
    static float guess = 0;
    set_script("123\r");
    run_against(
        state, [] { std::memcpy(to.data(), from.data(), kPageBytes); },
        [] {
            destination_image->cursor_col = 1;
            destination_image->cursor_row = 1;
            input_targets[1] = &guess;
            input_types[1] = kInputFloat | 32;
            input_line(1, 0);
        });
    set_input_key_source(nullptr);
}
BENCHMARK(BM_InputGuess)->UseManualTime();

// The worst line INPUT redraws: 200 characters then 20 backspaces, each reprinting the line
// from its start, against a memcpy of one frame.
void BM_InputBackspaceRedraw(benchmark::State& state) {
    start_runtime();
    static std::vector<uint8_t> from(kFrameBytes), to(kFrameBytes);
    string_desc* text = string_new(0, false);  // each run starts new string stores
    set_script(std::string(200, 'x') + std::string(20, '\b') + "\r");
    run_against(
        state, [] { std::memcpy(to.data(), from.data(), kFrameBytes); },
        [text] {
            destination_image->cursor_col = 1;
            destination_image->cursor_row = 1;
            input_targets[1] = text;
            input_types[1] = kInputString;
            input_line(1, 0);
        });
    set_input_key_source(nullptr);
}
BENCHMARK(BM_InputBackspaceRedraw)->UseManualTime();

}  // namespace
