// Times a baseline and a subject in alternating blocks of the same run, so a noisy machine
// slows both alike: the reported time is the subject's per operation, the counter "ratio" is
// subject time / baseline time.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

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
