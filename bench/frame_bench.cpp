// Frame producer timings as ratios to a memcpy of one 640 x 400 x 4 frame, timed alternately in
// the same loop so that a noisy machine slows both sides alike.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/ratio.h"
#include "console/console.h"
#include "display/fonts.h"
#include "display/frame_control.h"
#include "display/frame_pool.h"
#include "display/private/renderer_state.h"
#include "display/renderer.h"
#include "tests/support/text_screen.h"

namespace {

constexpr int kColumns = 80, kRows = 25;
constexpr size_t kFrameBytes = 640 * 400 * 4;

// An 80 x 25 page of mixed text with the cursor on, shown as the display image.
struct BenchScreen : TextScreen {
    BenchScreen() {
        fonts_and_palettes_init();
        frame_pool_init();
        for (int i = 0; i < 4; ++i) layer_order[i].store(i + 1);
        reset(kColumns, kRows, 16);  // after the palettes are made
        for (int n = 0; n < kColumns * kRows; ++n) {
            put(n % kColumns + 1, n / kColumns + 1, static_cast<uint8_t>(33 + n % 90),
                static_cast<uint8_t>(1 + n % 15));
        }
        image.cursor_visible = 1;
        display_image.store(&image);
    }
    ~BenchScreen() {
        display_image.store(nullptr);
        frame_pool_init();
    }
};

// What the renderer does between frames: the newest ready frame starts showing.
void show_newest_frame() { take_frame(frame_pool, kFrameCount); }

// The producer timed against a memcpy of one frame, each after the untimed prepare step; the
// reported time is the producer's, and "ratio" its median time over the memcpy's.
template <typename Prepare>
void run_against_memcpy(benchmark::State& state, Prepare prepare) {
    std::vector<uint8_t> source(kFrameBytes, 0x5A), target(kFrameBytes);
    run_against_each(
        state, prepare, [&] { std::memcpy(target.data(), source.data(), kFrameBytes); },
        [] { produce_display_frame(); });
}

// Every cell drawn: no previous frame to build on.
void BM_FullTextFrame(benchmark::State& state) {
    BenchScreen screen;
    run_against_memcpy(state, [] {
        previous_frame_valid.store(false);
        for (display_frame& frame : frame_pool) frame.state.store(kFrameFree);
    });
}
BENCHMARK(BM_FullTextFrame)->UseManualTime();

// One printed character: the previous picture copied, one cell and the cursor cells redrawn.
void BM_OneCharacterFrame(benchmark::State& state) {
    BenchScreen screen;
    produce_display_frame();
    int column = 0;
    run_against_memcpy(state, [&] {
        show_newest_frame();
        column = (column + 1) % kColumns;
        screen.cells[size_t(10 * kColumns + column) * 2] ^= 1;
        screen.image.cursor_col = static_cast<int16_t>(column + 2);
    });
}
BENCHMARK(BM_OneCharacterFrame)->UseManualTime();

// Nothing changed: one comparison of cells and palette, and the claimed frame given back.
void BM_NothingChanged(benchmark::State& state) {
    BenchScreen screen;
    produce_display_frame();
    show_newest_frame();
    run_against_memcpy(state, [] {});
}
BENCHMARK(BM_NothingChanged)->UseManualTime();

}  // namespace
