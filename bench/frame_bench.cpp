// Frame producer timings as ratios to a memcpy of one 640 x 400 x 4 frame, timed alternately in
// the same loop so that a noisy machine slows both sides alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "display/fonts.h"
#include "display/frame_control.h"
#include "display/frame_pool.h"
#include "display/renderer.h"

namespace {

constexpr int kColumns = 80, kRows = 25;
constexpr size_t kFrameBytes = 640 * 400 * 4;

// An 80 x 25 page of mixed text, shown as the display image.
struct BenchScreen {
    std::vector<uint8_t> cells = std::vector<uint8_t>(kColumns * kRows * 2);
    uint32_t palette[256] = {};
    screen_image image{};

    BenchScreen() {
        fonts_and_palettes_init();
        frame_pool_init();
        for (int i = 0; i < 4; ++i) layer_order[i].store(i + 1);
        for (size_t i = 0; i < cells.size(); i += 2) {
            cells[i] = static_cast<uint8_t>(33 + (i / 2) % 90);
            cells[i + 1] = static_cast<uint8_t>(1 + (i / 2) % 15);
        }
        image.valid = image.text = 1;
        image.width = kColumns;
        image.height = kRows;
        image.bytes_per_pixel = 2;
        image.bits_per_pixel = 16;
        image.font = 16;
        image.cursor_col = image.cursor_row = 1;
        image.cursor_start = image.cursor_stop = 4;
        image.cursor_visible = 1;
        image.pixels = cells.data();
        image.palette = palette;
        reset_palette(&image);
        display_image.store(&image);
    }
    ~BenchScreen() {
        display_image.store(nullptr);
        frame_pool_init();
    }
};

// What the renderer does between frames: the newest ready frame starts showing.
void show_newest_frame() {
    display_frame* newest = nullptr;
    for (display_frame& frame : frame_pool) {
        if (frame.state.load() != kFrameReady) continue;
        if (!newest || frame.sequence.load() > newest->sequence.load()) newest = &frame;
    }
    if (!newest) return;
    for (display_frame& frame : frame_pool) {
        if (&frame != newest && frame.state.load() >= kFrameReady) frame.state.store(kFrameFree);
    }
    newest->state.store(kFrameShowing);
}

using Clock = std::chrono::steady_clock;

double median(std::vector<double>& samples) {
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// Times the memcpy baseline and the subject alternately; the reported time is the subject's,
// and the counter "ratio" is the subject's median time over the memcpy's median time (medians,
// because a busy machine preempts single iterations of either side).
template <typename Prepare, typename Subject>
void run_against_memcpy(benchmark::State& state, Prepare prepare, Subject subject) {
    std::vector<uint8_t> source(kFrameBytes, 0x5A), target(kFrameBytes);
    std::vector<double> baseline_s, subject_s;
    for (auto _ : state) {
        prepare();
        const auto t0 = Clock::now();
        std::memcpy(target.data(), source.data(), kFrameBytes);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        subject();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        baseline_s.push_back(std::chrono::duration<double>(t1 - t0).count());
        subject_s.push_back(std::chrono::duration<double>(t2 - t1).count());
        state.SetIterationTime(subject_s.back());
    }
    if (baseline_s.empty()) return;
    const double baseline = median(baseline_s), measured = median(subject_s);
    state.counters["memcpy_us"] = baseline * 1e6;
    state.counters["subject_us"] = measured * 1e6;
    state.counters["ratio"] = measured / baseline;
}

// Every cell drawn: no previous frame to build on.
void BM_FullTextFrame(benchmark::State& state) {
    BenchScreen screen;
    run_against_memcpy(
        state,
        [] {
            previous_frame_valid.store(false);
            for (display_frame& frame : frame_pool) frame.state.store(kFrameFree);
        },
        [] { produce_display_frame(); });
}
BENCHMARK(BM_FullTextFrame)->UseManualTime();

// One printed character: the previous picture copied, one cell and the cursor cells redrawn.
void BM_OneCharacterFrame(benchmark::State& state) {
    BenchScreen screen;
    produce_display_frame();
    int column = 0;
    run_against_memcpy(
        state,
        [&] {
            show_newest_frame();
            column = (column + 1) % kColumns;
            screen.cells[size_t(10 * kColumns + column) * 2] ^= 1;
            screen.image.cursor_col = static_cast<int16_t>(column + 2);
        },
        [] { produce_display_frame(); });
}
BENCHMARK(BM_OneCharacterFrame)->UseManualTime();

// Nothing changed: one comparison of cells and palette, and the claimed frame given back.
void BM_NothingChanged(benchmark::State& state) {
    BenchScreen screen;
    produce_display_frame();
    show_newest_frame();
    run_against_memcpy(
        state, [] {}, [] { produce_display_frame(); });
}
BENCHMARK(BM_NothingChanged)->UseManualTime();

}  // namespace
