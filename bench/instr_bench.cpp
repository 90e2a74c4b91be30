// INSTR against std::string_view::find, as time ratios measured in one run.
//
// Periodic: a 300 KB pattern of repeats, found at the end of a 4 MB text of the same repeats.
// string_view::find retries at every position and would take minutes there, so its baseline is
// the same call on a text of the same size without the pattern's first byte: one pass over the
// text, the least any search can do. The ratio says how many such passes INSTR costs.
// Ordinary: a word near the end of 4 MB of prose, searched by both the same way.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "bench/ratio.h"
#include "strings/strings.h"

namespace {

constexpr size_t kTextBytes = 4'000'000;
constexpr size_t kPatternBytes = 300'000;

void ensure_strings() {
    static bool ready = false;
    if (!ready) strings_init();
    ready = true;
}

std::string repeated(std::string_view unit, size_t bytes) {
    std::string s;
    s.reserve(bytes + unit.size());
    while (s.size() < bytes) s += unit;
    return s;
}

string_desc* variable_of(const std::string& bytes) {
    string_desc* v = string_new(0, false);
    string_assign(v, string_from_bytes(bytes.data(), int32_t(bytes.size())));
    return v;
}

void instr_against_find(benchmark::State& state, const std::string& text,
                        const std::string& pattern, const std::string& baseline_text) {
    ensure_strings();
    string_desc* s = variable_of(text);
    string_desc* find = variable_of(pattern);
    const std::string_view baseline_view(baseline_text);
    int32_t position = 0;
    run_against(
        state, 1, [&] { benchmark::DoNotOptimize(baseline_view.find(pattern)); },
        [&] {
            position = string_instr(0, s, find, false);
            benchmark::DoNotOptimize(position);
        });
    const size_t expected = text.find(pattern);  // found by construction, so quickly
    if (position != int32_t(expected + 1)) state.SkipWithError("INSTR found another position");
    string_free(find);
    string_free(s);
}

void BM_InstrPeriodicPatternVsOnePassOfFind(benchmark::State& state) {
    const std::string unit = "abcab";
    const std::string pattern = repeated(unit, kPatternBytes) + "x";
    const std::string text = repeated(unit, kTextBytes - pattern.size()) + pattern;
    const std::string without_first_byte(text.size(), 'z');
    instr_against_find(state, text, pattern, without_first_byte);
}
BENCHMARK(BM_InstrPeriodicPatternVsOnePassOfFind)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2);

void BM_InstrWordInProseVsFind(benchmark::State& state) {
    const std::string text =
        repeated("It was the best of times, it was the worst of times, it was the age of wisdom. ",
                 kTextBytes) +
        "epoch of incredulity";
    instr_against_find(state, text, "incredulity", text);
}
BENCHMARK(BM_InstrWordInProseVsFind)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.2);

}  // namespace
