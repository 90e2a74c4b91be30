// The numbers tests' fixture: fresh runtime state per test, temporaries released after it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "errors/errors.h"
#include "host/control.h"
#include "numbers/numbers.h"
#include "strings/strings.h"

class NumbersTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static bool strings_ready = false;
        if (!strings_ready) strings_init();
        strings_ready = true;
    }
    void SetUp() override {
        errors_reset_for_tests();
        control_reset_for_tests();
        numbers_reset_for_tests();
        mark_ = temp_top;
    }
    void TearDown() override { release_temps(); }

    // Releases the temporaries made since the test began.
    void release_temps() const { string_release_temps(mark_, 0); }

    static std::string text(const string_desc* s) {
        return std::string(reinterpret_cast<const char*>(s->chars), static_cast<size_t>(s->len));
    }

    int32_t mark_ = 0;
};
