// Times a baseline and a subject in alternating blocks of the same run, so a noisy machine
// slows both alike: the reported time is the subject's per operation, the counter "ratio" is
// subject time / baseline time.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

template <typename Baseline, typename Subject>
void run_against(benchmark::State& state, int repeats, Baseline baseline, Subject subject) {
    using Clock = std::chrono::steady_clock;
    double baseline_s = 0, subject_s = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < repeats; ++i) baseline();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (int i = 0; i < repeats; ++i) subject();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        baseline_s += std::chrono::duration<double>(t1 - t0).count();
        subject_s += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count() / repeats);
    }
    state.counters["baseline_ns"] = baseline_s * 1e9 / double(state.iterations() * repeats);
    state.counters["ratio"] = subject_s / baseline_s;
}

// One baseline and one subject per iteration, both after an untimed prepare step (for
// subjects whose input must be set up afresh every time). The counters are medians, because
// a busy machine preempts single operations of either side: "ratio" is the subject's median
// time over the baseline's median time.
template <typename Prepare, typename Baseline, typename Subject>
void run_against_each(benchmark::State& state, Prepare prepare, Baseline baseline,
                      Subject subject) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> baseline_s, subject_s;
    for (auto _ : state) {
        prepare();
        const auto t0 = Clock::now();
        baseline();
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
    const auto median = [](std::vector<double>& samples) {
        std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
        return samples[samples.size() / 2];
    };
    const double baseline_median = median(baseline_s), subject_median = median(subject_s);
    state.counters["baseline_us"] = baseline_median * 1e6;
    state.counters["subject_us"] = subject_median * 1e6;
    state.counters["ratio"] = subject_median / baseline_median;
}
