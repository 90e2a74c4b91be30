// Number conversions against the C library and std::string doing the same work, as time ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numbers/numbers.h"
#include "strings/strings.h"

namespace {

constexpr int kBatch = 256;

// What the game prints most (scores, guesses, RND results) and a few of each number form.
constexpr float kSingles[16] = {0,     5,          -5,       6,         123,    987,
                                20,    0.7055475f, 0.5f,     3.141593f, 100.5f, -1234.5f,
                                1e-4f, 12345678,   2.5e-10f, 1e20f};

constexpr const char* kTexts[16] = {"5",       "123",     "-42",       "987",    "3.14159", "100.5",
                                    "15E-3",   "0.0001",  "987654321", "1.5E-3", "2.5",     "-0.75",
                                    "1234567", "6.02E23", "  42",      "0.0625"};

void ensure_strings() {
    static bool ready = false;
    if (!ready) strings_init();
    ready = true;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs batches of the baseline and the subject in turn, so both see the same machine load;
// reports both times per call and subject / baseline as "ratio".
template <class Baseline, class Subject>
void against_baseline(benchmark::State& state, Baseline baseline, Subject subject) {
    double baseline_s = 0;
    double subject_s = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i) baseline(i);
        baseline_s += seconds_since(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i) subject(i);
        double subject_batch_s = seconds_since(start);
        subject_s += subject_batch_s;
        state.SetIterationTime(subject_batch_s);
    }
    double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["baseline_ns"] = baseline_s / calls * 1e9;
    state.counters["subject_ns"] = subject_s / calls * 1e9;
    state.counters["ratio"] = subject_s / baseline_s;
}

// PRINT x; as translated code does it, against std::string doing the same formatting and append.
void BM_NumbersPrintItemVsStdString(benchmark::State& state) {
    ensure_strings();
    string_desc* local = string_new(0, false);
    std::string std_local;
    int32_t mark = temp_top;
    against_baseline(
        state,
        [&](int i) {
            char buffer[32];
            int n = std::snprintf(buffer, sizeof buffer, "% .6E", double{kSingles[i & 15]});
            std_local = std::string(buffer, static_cast<size_t>(n)) + " ";
            benchmark::DoNotOptimize(std_local.data());
        },
        [&](int i) {
            string_assign(local,
                          string_concat(text_of_single(kSingles[i & 15]), string_from_text(" ")));
            string_release_temps(mark, 0);
            benchmark::DoNotOptimize(local->chars);
        });
    string_free(local);
}
BENCHMARK(BM_NumbersPrintItemVsStdString)->UseManualTime();

// STR$ of a SINGLE against the one scientific formatting it starts from.
void BM_NumbersTextOfSingleVsSnprintf(benchmark::State& state) {
    ensure_strings();
    int32_t mark = temp_top;
    char buffer[32];
    against_baseline(
        state,
        [&](int i) {
            std::snprintf(buffer, sizeof buffer, "%.6E", double{kSingles[i & 15]});
            benchmark::DoNotOptimize(buffer);
        },
        [&](int i) {
            benchmark::DoNotOptimize(text_of_single(kSingles[i & 15]));
            if ((i & 15) == 15) string_release_temps(mark, 0);
        });
    string_release_temps(mark, 0);
}
BENCHMARK(BM_NumbersTextOfSingleVsSnprintf)->UseManualTime();

// VAL against the C library's reader on the same texts.
void BM_NumbersValVsStrtold(benchmark::State& state) {
    string_desc descs[16] = {};
    for (int i = 0; i < 16; ++i) {
        descs[i].chars = reinterpret_cast<uint8_t*>(const_cast<char*>(kTexts[i]));
        descs[i].len = static_cast<int32_t>(std::strlen(kTexts[i]));
        descs[i].is_readonly = 1;
    }
    against_baseline(
        state, [&](int i) { benchmark::DoNotOptimize(std::strtold(kTexts[i & 15], nullptr)); },
        [&](int i) { benchmark::DoNotOptimize(text_to_number(&descs[i & 15])); });
}
BENCHMARK(BM_NumbersValVsStrtold)->UseManualTime();

}  // namespace
