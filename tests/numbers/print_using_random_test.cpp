// PRINT USING under random formats and values: every call ends, returns a position inside the
// format (or 0), raises only the errors it may, and only appends to the destination.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "tests/numbers/numbers_fixture.h"

namespace {

// Throws 2000 random combinations of format, value and start position at the PRINT USING functions
// and checks only what holds whatever the output text is. One engine supplies the format, the
// start, the choice of function and the value, in that order, so a seed fixes the entire sequence.
// The calls share one destination, which is set back to a known prefix before each call; the
// checks then look at the returned position, the pending error and that prefix.
class PrintUsingRandom : public NumbersTest {};

std::string random_format(std::mt19937_64& random) {
    static const char kChars[] = "#.,+-^$*&!\\_ xA%";
    // About one format in fifty has 65535 characters; the others have 0 to 39, so empty formats
    // occur too.
    const size_t length = random() % 50 == 0 ? 65535 : random() % 40;
    std::string format;
    while (format.size() < length) {
        const char c = kChars[random() % (sizeof kChars - 1)];
        // Long runs of one character now and then: ####..., ,,,,..., ^^^^^^...
        const size_t run = random() % 8 == 0 ? 1 + random() % 3000 : 1;
        // The run is cut to the room left, so the format ends at exactly the chosen length.
        format.append(std::min(run, length - format.size()), c);
    }
    // An underscore at the very end has no character to make literal. The empty test comes first
    // because back() needs at least one character.
    if (!format.empty() && random() % 4 == 0) format.back() = '_';
    return format;
}

template <typename T>
T pick(std::mt19937_64& random, std::initializer_list<T> specials) {
    // Half of the draws take a listed special value; the rest use raw random bits, which for the
    // floating types can also form NaNs and denormals.
    if (random() % 2 == 0) return specials.begin()[random() % specials.size()];
    T value;
    // Two words give 16 bytes, enough for a long double that occupies 16; the copy takes only the
    // bytes T needs.
    uint64_t bits[2] = {random(), random()};
    std::memcpy(&value, bits, sizeof value);
    return value;
}

int32_t random_call(std::mt19937_64& random, string_desc* format, int32_t start,
                    string_desc* destination) {
    using F = std::numeric_limits<float>;
    using D = std::numeric_limits<double>;
    using L = std::numeric_limits<long double>;
    switch (random() % 6) {
        case 0:
            return print_using_int64(format, pick<int64_t>(random, {0, -1, INT64_MIN, INT64_MAX}),
                                     start, destination);
        case 1:
            return print_using_uint64(format, pick<uint64_t>(random, {0, UINT64_MAX}), start,
                                      destination);
        case 2:
            return print_using_single(
                format,
                pick<float>(random, {F::quiet_NaN(), F::infinity(), -F::infinity(), F::denorm_min(),
                                     F::max(), -F::max(), -0.0f}),
                start, destination);
        case 3:
            return print_using_double(
                format,
                pick<double>(random, {D::quiet_NaN(), -D::infinity(), D::denorm_min(), D::max(),
                                      -D::max(), 0.5, 9.995}),
                start, destination);
        case 4:
            return print_using_extended(
                format,
                pick<long double>(random, {L::quiet_NaN(), L::infinity(), L::denorm_min(), L::max(),
                                           -L::max(), 1e-300L}),
                start, destination);
        default: {
            std::string text(random() % 20, 'z');
            return print_using_string(format, start, destination,
                                      string_from_bytes(text.data(), int32_t(text.size())));
        }
    }
}

TEST_F(PrintUsingRandom, EveryCallEndsInsideTheFormatAndOnlyAppends) {
    const uint32_t seed = std::random_device{}();
    // Printed with a failure, so the same sequence can be run again with that seed.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 random(seed);
    string_desc* destination = string_new(0, false);
    for (int i = 0; i < 2000 && !HasFailure(); ++i) {
        const std::string format_text = random_format(random);
        string_desc* format = string_from_bytes(format_text.data(), int32_t(format_text.size()));
        const auto length = static_cast<int32_t>(format_text.size());
        // A quarter of the calls start somewhere from -10 to 69989, which reaches below 0 and past
        // the end of even the longest format.
        const int32_t start = random() % 4 == 0 ? int32_t(random() % 70000) - 10 : 0;
        string_assign(destination, string_from_text("before|"));
        errors_reset_for_tests();
        const int32_t next = random_call(random, format, start, destination);
        const std::string name = "call " + std::to_string(i) + " on format of length " +
                                 std::to_string(length) + " from " + std::to_string(start);
        // A position equal to the length is refused: after the last field of "##" the answer must
        // be 0, not 2. For an empty format only 0 passes.
        EXPECT_TRUE(next == 0 || (next > 0 && next < length)) << name << " returned " << next;
        EXPECT_TRUE(pending_error == 0 || pending_error == 5 || pending_error == 13) << name;
        if (pending_error) {
            EXPECT_EQ(next, 0) << name;
        }
        EXPECT_EQ(text(destination).substr(0, 7), "before|") << name;
        release_temps();
    }
    errors_reset_for_tests();
    string_free(destination);
}

}  // namespace
