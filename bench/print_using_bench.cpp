// PRINT USING of a DOUBLE against the C library's fixed and scientific formatting of the same
// values, as time ratios measured in one run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/ratio.h"
#include "numbers/numbers.h"
#include "strings/strings.h"

namespace {

constexpr int kRepeats = 16;  // operations per timed block, well above the clock's resolution

// Amounts and measures of the kind reports print, a few negative, small and rounding ones.
constexpr double kValues[16] = {3.14159, -2.5,   12.345, 0.005, 99.95,   42.0,    -0.75, 7.125,
                                1e-3,    65.536, -9.995, 0.1,   12345.6, 0.00012, 17.25, -31.5};

void ensure_strings() {
    static bool ready = false;
    if (!ready) strings_init();
    ready = true;
}

// One PRINT USING value as a statement does it: into an emptied destination, temporaries
// released afterwards.
void using_against(benchmark::State& state, const char* format, const char* printf_format) {
    ensure_strings();
    string_desc* format_text = string_new(0, false);
    string_assign(format_text, string_from_text(format));
    string_desc* destination = string_new(0, false);
    const int32_t mark = temp_top;
    char buffer[64];
    int i = 0, j = 0;
    run_against(
        state, kRepeats,
        [&] {
            std::snprintf(buffer, sizeof buffer, printf_format, kValues[i++ & 15]);
            benchmark::DoNotOptimize(buffer);
        },
        [&] {
            string_assign(destination, empty_string);
            print_using_double(format_text, kValues[j++ & 15], 0, destination);
            string_release_temps(mark, 0);
            benchmark::DoNotOptimize(destination->chars);
        });
    string_free(destination);
    string_free(format_text);
}

void BM_PrintUsingFixedVsSnprintf(benchmark::State& state) {
    using_against(state, "##.##", "%.2f");
}
BENCHMARK(BM_PrintUsingFixedVsSnprintf)->UseManualTime()->MinTime(0.05);

void BM_PrintUsingExponentVsSnprintf(benchmark::State& state) {
    using_against(state, "#.##^^^^", "%.2E");
}
BENCHMARK(BM_PrintUsingExponentVsSnprintf)->UseManualTime()->MinTime(0.05);

}  // namespace
