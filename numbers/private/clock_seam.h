// The clock and the sleep behind TIMER and the timed waits, replaceable by the numbers tests.
#pragma once

#include <cstdint>

// clock_ms() unless a test installed its own source. Program thread only.
int64_t numbers_clock_ms();
// sleep_ms() unless a test installed its own sleeper. Program thread only.
void numbers_sleep_ms(int32_t ms);
// Sleeps up to ms, ending early when the program thread is woken (a key, a pause, the
// shutdown) or a checkpoint is already due; the test sleeper when one is installed.
void numbers_wait_ms(int32_t ms);

using NumbersClockSource = int64_t (*)();
using NumbersSleeper = void (*)(int32_t ms);
// Replaces the clock and the sleep; nullptr restores the platform's. Tests only.
void set_numbers_clock_for_tests(NumbersClockSource clock, NumbersSleeper sleeper);
