// Renderer timings as ratios to a memcpy of one 640 x 400 x 4 frame or an snprintf, timed
// alternately in the same loop so that a noisy machine slows both sides alike.
#include <benchmark/benchmark.h>

#include "bench/ratio.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "display/frame_pool.h"
#include "display/generic_list.h"
#include "display/private/renderer_state.h"
#include "display/private/texture.h"
#include "display/private/view.h"
#include "display/renderer.h"

namespace {

constexpr int kRepeats = 64;  // operations per timed block, well above the clock's resolution
constexpr int kWidth = 640, kHeight = 400;
// Only the subject's time counts towards the minimum; for operations much cheaper than their
// snprintf baseline the default would make the run last minutes.
constexpr double kCheapMinTime_s = 0.05;

char text[32];
void format_number() {
    std::snprintf(text, sizeof text, "%d", 12345);
    benchmark::DoNotOptimize(text);
}

// Padding a text frame for a GL that refuses 640 x 400 textures, against copying the frame.
void BM_PadFrameVsFrameMemcpy(benchmark::State& state) {
    std::vector<uint32_t> frame(static_cast<size_t>(kWidth) * kHeight, 0xFF112233u), copy(frame.size());
    run_against(state, kRepeats, [&] { std::memcpy(copy.data(), frame.data(), frame.size() * 4); },
        [&] { benchmark::DoNotOptimize(pad_pixels(frame.data(), kWidth, kHeight, 1024, 512)); });
}
BENCHMARK(BM_PadFrameVsFrameMemcpy)->UseManualTime();

// The display callback with nothing new: what every redisplay costs on an unchanging screen.
void BM_IdleDisplayCallbackVsSnprintf(benchmark::State& state) {
    frame_pool_init();
    renderer_init();
    uint32_t pixel = 0;
    frame_pool[0].pixels = &pixel;
    frame_pool[0].width = frame_pool[0].height = 1;
    frame_pool[0].sequence.store(1);
    frame_pool[0].state.store(kFrameShowing);
    last_frame_sequence.store(1);
    renderer.last_rendered_sequence = 1;
    run_against(state, kRepeats, format_number, [] { renderer_display(); });
    frame_pool[0].pixels = nullptr;
    frame_pool_init();
}
BENCHMARK(BM_IdleDisplayCallbackVsSnprintf)->UseManualTime()->MinTime(kCheapMinTime_s);

// The per-drawing arithmetic: the view and the quad of the software page.
void BM_ViewAndQuadVsSnprintf(benchmark::State& state) {
    run_against(state, kRepeats, format_number, [] {
        const View view = compute_view({kWidth, kHeight, 1920, 1080, 2, false, 0});
        benchmark::DoNotOptimize(
            map_image_quad(view, {0, 0, kWidth - 1, kHeight - 1}, {0, 0, kWidth - 1, kHeight - 1}, kWidth, kHeight));
    });
}
BENCHMARK(BM_ViewAndQuadVsSnprintf)->UseManualTime()->MinTime(kCheapMinTime_s);

// A hardware image lookup by handle, as every drawing does, against formatting one number.
void BM_ListLookupVsSnprintf(benchmark::State& state) {
    generic_list* list = list_new(64, true);
    for (int i = 0; i < 1000; ++i) list_add(list);
    int32_t number = 0;
    run_against(state, kRepeats, format_number, [&] {
        number = number % 1000 + 1;
        benchmark::DoNotOptimize(list_get(list, number));
    });
    list_free(list);
}
BENCHMARK(BM_ListLookupVsSnprintf)->UseManualTime()->MinTime(kCheapMinTime_s);

}  // namespace
