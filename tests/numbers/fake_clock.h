// A test clock for TIMER and the timed waits: it moves only when set or slept on.
#pragma once

#include <cstdint>
#include <vector>

#include "numbers/private/clock_seam.h"
#include "numbers_fixture.h"

class FakeClockTest : public NumbersTest {
  protected:
    void SetUp() override {
        NumbersTest::SetUp();
        now_ms = 0;
        sleeps.clear();
        set_numbers_clock_for_tests([] { return now_ms; },
                                    [](int32_t ms) {
                                        sleeps.push_back(ms);
                                        now_ms += ms;
                                    });
    }
    void TearDown() override {
        set_numbers_clock_for_tests(nullptr, nullptr);
        NumbersTest::TearDown();
    }

    static inline int64_t now_ms = 0;
    static inline std::vector<int32_t> sleeps;
};
