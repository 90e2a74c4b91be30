// Block operations on shared text cells as ratios to memmove, memset and memcmp of the same
// bytes: what the atomic accesses that let the frame producer read a page cost over plain ones.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/ratio.h"
#include "console/shared_page.h"

namespace {

constexpr int kRepeats = 64;  // operations per timed block, well above the clock's resolution
constexpr size_t kRowCells = 80, kPageCells = 80 * 25;

alignas(8) uint8_t page[kPageCells * 2];
alignas(8) uint8_t copy[kPageCells * 2];

// The view of rows 1-24 scrolls: rows 2-24 move up one row.
void BM_ScrollMove(benchmark::State& state) {
    constexpr size_t kCells = 23 * kRowCells;
    run_against(
        state, kRepeats, [] { std::memmove(page, page + kRowCells * 2, kCells * 2); },
        [] { cells_move(page, page + kRowCells * 2, kCells); });
}
BENCHMARK(BM_ScrollMove)->UseManualTime();

// The freed bottom row is filled with blanks.
void BM_RowFill(benchmark::State& state) {
    run_against(
        state, kRepeats,
        [] {
            for (size_t i = 0; i < kRowCells * 2; i += 2) {
                page[i] = ' ';
                page[i + 1] = 7;
            }
            benchmark::ClobberMemory();  // or the repeats fold into one fill
        },
        [] { cells_fill(page, kRowCells, ' ', 7); });
}
BENCHMARK(BM_RowFill)->UseManualTime();

// The producer's check of each frame: the page against the cells it last drew, unchanged.
void BM_PageCompare(benchmark::State& state) {
    std::memset(page, 0x41, sizeof page);
    std::memset(copy, 0x41, sizeof copy);
    static bool same_plain = false, same_shared = false;
    run_against(
        state, kRepeats, [] { same_plain = std::memcmp(page, copy, sizeof page) == 0; },
        [] { same_shared = cells_equal(page, copy, kPageCells); });
    benchmark::DoNotOptimize(same_plain);
    benchmark::DoNotOptimize(same_shared);
}
BENCHMARK(BM_PageCompare)->UseManualTime();

// A whole page saved to private memory (the function-key line's save and restore).
void BM_PageRead(benchmark::State& state) {
    run_against(
        state, kRepeats, [] { std::memcpy(copy, page, sizeof page); },
        [] { cells_read(copy, page, kPageCells); });
}
BENCHMARK(BM_PageRead)->UseManualTime();

}  // namespace
