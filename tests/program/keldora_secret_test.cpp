// The game's secret numbers follow the generator: for a fixed TIMER the routine, run headless,
// picks the digits that RANDOMIZE TIMER and RND give, with the redraw rules.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "host/control.h"
#include "host/low_memory.h"
#include "input/keyboard.h"
#include "numbers/numbers.h"
#include "numbers/private/clock_seam.h"
#include "program/keldora.h"
#include "tests/support/halt_hook.h"
#include "tests/support/runtime_reset.h"
#include "tests/support/screen_text.h"

namespace {

std::atomic<int64_t> fixed_clock_ms{0};
int64_t read_fixed_clock() { return fixed_clock_ms.load(); }

// The digits as the generator gives them, drawn the way the game's rules say.
int expected_secret(int64_t clock_value_ms) {
    numbers_reset_for_tests();
    fixed_clock_ms = clock_value_ms;
    randomize_seed(timer_value(0, false), 1);
    auto draw = [](int range) {
        return static_cast<int>(std::floor(static_cast<float>(rnd_next(1.0f, true) * range)));
    };
    int hundreds = draw(9) + 1;
    int tens = draw(10);
    while (tens == hundreds) tens = draw(10);
    int units = draw(10);
    while (units == tens || units == hundreds) units = draw(10);
    return hundreds * 100 + tens * 10 + units;
}

bool screen_shows(const std::string& wanted) {
    for (int row = 1; row <= 25; ++row) {
        if (cells_row_text(low_memory + kTextMemory, 80, row).find(wanted) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class KeldoraSecret : public ::testing::Test {
  protected:
    void SetUp() override {
        set_numbers_clock_for_tests(read_fixed_clock, nullptr);
        set_halt_program_hook(throw_halted);
        timer_clock_base = 0;
        timer_day_ms = 0;
    }
    void TearDown() override {
        set_numbers_clock_for_tests(nullptr, nullptr);
        set_halt_program_hook(nullptr);
        control_reset_for_tests();
    }

    // Runs the routine up to the first guess prompt, answering "n" to the rules.
    int routine_secret(int64_t clock_value_ms) {
        reset_runtime_for_tests();
        numbers_reset_for_tests();
        keldora_reset_for_tests();
        fixed_clock_ms = clock_value_ms;

        std::thread program([] {
            try {
                keldora_routine();
            } catch (ProgramHalted&) {
            }
        });
        wait_for("Rules (Y/N)? ");
        for (int code : {int{'n'}, 13}) {
            key_down(code);
            key_up(code);
        }
        wait_for("Guess #1? ");
        // The game's variables are the program thread's: read them once it has parked.
        // As the shutdown does: INPUT's key wait sleeps until woken.
        exit_in_progress = 1;
        program_wake.notify();
        program.join();
        return keldora_secret_number();
    }

    void wait_for(const std::string& text) {
        for (int i = 0; i < 500 && !screen_shows(text); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(screen_shows(text)) << text;
    }
};

TEST_F(KeldoraSecret, RoutinePicksTheGeneratorsDigits) {
    // Times of day spread over a whole day, each a different TIMER seed.
    for (int64_t clock_value_ms :
         {0LL, 1000LL, 2500LL, 45123LL, 3600000LL, 43210987LL, 86399999LL}) {
        int expected = expected_secret(clock_value_ms);
        int secret = routine_secret(clock_value_ms);
        EXPECT_EQ(secret, expected) << "clock " << clock_value_ms;
        int hundreds = secret / 100, tens = secret / 10 % 10, units = secret % 10;
        EXPECT_GE(hundreds, 1) << "clock " << clock_value_ms;
        EXPECT_LE(hundreds, 9) << "clock " << clock_value_ms;
        EXPECT_NE(hundreds, tens) << "clock " << clock_value_ms;
        EXPECT_NE(tens, units) << "clock " << clock_value_ms;
        EXPECT_NE(hundreds, units) << "clock " << clock_value_ms;
    }
}

TEST_F(KeldoraSecret, EverySeedGivesThreeDifferentDigitsWithoutALeadingZero) {
    for (int64_t clock_value_ms = 0; clock_value_ms < 86400000; clock_value_ms += 4321) {
        int secret = expected_secret(clock_value_ms);
        int hundreds = secret / 100, tens = secret / 10 % 10, units = secret % 10;
        ASSERT_GE(hundreds, 1) << clock_value_ms;
        ASSERT_LE(hundreds, 9) << clock_value_ms;
        ASSERT_NE(hundreds, tens) << clock_value_ms;
        ASSERT_NE(tens, units) << clock_value_ms;
        ASSERT_NE(hundreds, units) << clock_value_ms;
    }
}

}  // namespace
