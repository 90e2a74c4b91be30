// VAL on any bytes: never NaN, never an error but Overflow for a long radix number, and a
// character that cannot continue a number changes nothing.
#include <cmath>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "numbers/numbers.h"
#include "strings/strings.h"

namespace {

struct Reading {
    long double value;
    int32_t error;
};

Reading val_of(const std::string& text) {
    errors_reset_for_tests();
    const int32_t mark = temp_top;
    const long double value =
        text_to_number(string_from_bytes(text.data(), static_cast<int32_t>(text.size())));
    string_release_temps(mark, 0);
    return {value, pending_error};
}

bool same(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0 || a == b; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz_reset_runtime(), true);
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Reading read = val_of(text);
    FUZZ_CHECK(!std::isnan(read.value), "VAL gave NaN");
    FUZZ_CHECK(read.error == 0 || read.error == 6, "VAL raised error %d", read.error);
    FUZZ_CHECK(read.error == 0 || read.value == 0, "an Overflow must give 0");
    // 'Z' continues no decimal, exponent or radix number.
    const Reading extended = val_of(text + "Z");
    FUZZ_CHECK(same(read.value, extended.value) && read.error == extended.error,
               "a trailing Z changed VAL");
    return 0;
}
