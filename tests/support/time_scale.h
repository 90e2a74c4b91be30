// How much slower than usual the tests run: KELDORA_TEST_TIME_SCALE (set by the
// ThreadSanitizer run, whose programs run several times slower) stretches the waits and time
// limits of the window and end-to-end tests; unset, every limit is the one a player expects.
#pragma once

#include <chrono>
#include <cstdlib>

inline double test_time_scale() {
    static const double scale = [] {
        const char* text = std::getenv("KELDORA_TEST_TIME_SCALE");
        const double value = text ? std::strtod(text, nullptr) : 1.0;
        return value >= 1.0 ? value : 1.0;  // never tighter than the usual limits
    }();
    return scale;
}

inline int scaled_ms(int ms) { return static_cast<int>(ms * test_time_scale()); }
inline double scaled_ms(double ms) { return ms * test_time_scale(); }
inline std::chrono::milliseconds scaled(std::chrono::milliseconds limit) {
    return std::chrono::milliseconds(scaled_ms(static_cast<int>(limit.count())));
}
