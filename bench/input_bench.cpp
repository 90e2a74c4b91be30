// Keyboard and INPUT timings as ratios to an snprintf or a frame memcpy, timed alternately in
// the same loop so that a noisy machine slows both sides alike.
#include <benchmark/benchmark.h>

#include "bench/ratio.h"
#include "tests/support/runtime_reset.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "display/frame_control.h"
#include "input/input.h"
#include "input/keyboard.h"
#include "strings/strings.h"

namespace {

constexpr int kRepeats = 16;                   // operations per timed block
constexpr size_t kFrameBytes = 640 * 400 * 4;  // one display frame
constexpr size_t kPageBytes = 80 * 25 * 2;     // one text page

void start_runtime() {
    reset_runtime_for_tests();
    auto_display = 1;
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
    run_against(state, kRepeats, [] { std::snprintf(buffer, sizeof buffer, "%c", 'a'); },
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
    run_against(state, kRepeats, [] { std::memcpy(to.data(), from.data(), kPageBytes); },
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
    run_against(state, kRepeats, [] { std::memcpy(to.data(), from.data(), kFrameBytes); },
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
