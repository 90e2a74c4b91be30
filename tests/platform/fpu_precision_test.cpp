// The x87 unit computes long double with 64-bit mantissas, rounding to nearest, on the thread
// that set it and on every thread start-up starts (Windows starts each thread at 53 bits).
#include <gtest/gtest.h>

#include <atomic>

#include "platform/platform.h"
#include "platform/wake_signal.h"

namespace {

#if defined(__i386__) || defined(__x86_64__)
unsigned short control_word() {
    unsigned short control = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    return control;
}

// 1 + 2^-63 exists only with a 64-bit mantissa; volatile keeps it out of constant folding.
bool sums_in_extended_precision() {
    volatile long double one = 1.0L, tiny = 0x1p-63L;
    volatile long double sum = one + tiny;
    return sum != one;
}

std::atomic<unsigned short> thread_control{0};
std::atomic<bool> thread_extended{false};
WakeSignal thread_done;

TEST(FpuPrecision, SixtyFourBitMantissasAndRoundToNearestOnEveryThread) {
    // A 53-bit, round-up start, as another library might leave it.
    unsigned short start = static_cast<unsigned short>((control_word() & ~0x0F00u) | 0x0A00u);
    __asm__ __volatile__("fldcw %0" : : "m"(start));
    set_extended_precision();
    EXPECT_EQ(control_word() & 0x0F00u, 0x0300u) << "64-bit precision, round to nearest";
    EXPECT_TRUE(sums_in_extended_precision());

    const uint32_t seen = thread_done.count();
    start_named_thread(
        [] {
            thread_control = control_word();
            thread_extended = sums_in_extended_precision();
            thread_done.notify();
        },
        "fpu test");
    for (int i = 0; i < 100 && thread_done.count() == seen; ++i) thread_done.wait_for_change(seen, 50);
    ASSERT_NE(thread_done.count(), seen) << "the thread ran";
    EXPECT_EQ(thread_control & 0x0F00u, 0x0300u);
    EXPECT_TRUE(thread_extended);
}
#endif

}  // namespace
