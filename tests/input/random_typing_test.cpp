// Random keys into every target type: after each key the line and the stored value must agree.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>

#include "input_fixture.h"

namespace {

struct TargetType {
    const char* name;
    uint32_t type;
};

const TargetType kTargetTypes[] = {
    {"int8", 8},
    {"uint8", kInputUnsigned | 8},
    {"int16", 16},
    {"uint16", kInputUnsigned | 16},
    {"int32", 32},
    {"uint32", kInputUnsigned | 32},
    {"int64", 64},
    {"uint64", kInputUnsigned | 64},
    {"single", kInputFloat | 32},
    {"double", kInputFloat | 64},
    {"extended", kInputFloat | 256},
    {"string", kInputString},
    {"line input", kInputString | kInputWholeLine},
};

constexpr int kKeysPerType = 3000;

// Mostly what numbers are made of, with every kind of key mixed in. No bell: it pauses 250 ms.
std::vector<std::string> random_keys(std::mt19937& random) {
    static const std::string pool =
        "0123456789012345678901234567890123456789"
        "--..EeDd&&HhOoFfAa,,\"\" +xZ"
        "\b\b\b\b\b\b\b\t"
        "\x01\x0a\x0b\x0c\x1b\x1c\x1d\x1e\x1f\x80\xff";
    std::uniform_int_distribution<size_t> pick(0, pool.size() + 2);
    std::vector<std::string> keys;
    for (int i = 0; i < kKeysPerType; ++i) {
        const size_t n = pick(random);
        keys.push_back(n < pool.size() ? std::string(1, pool[n]) : extended_key(72 + n % 3));
    }
    return keys;
}

// The text of the one field a single-target line holds, as the line shows it.
bool field_of(const std::string& line, bool line_mode, std::string* field) {
    if (line_mode || line.empty() || line[0] != '"') {
        *field = line;
        return line_mode || line.find(',') == std::string::npos;
    }
    const size_t close = line.find('"', 1);
    *field = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    return close == std::string::npos || close == line.size() - 1;
}

// The integer the field stands for, as its low size bits; false when it could not be stored.
bool integer_of(const std::string& t, uint32_t type, uint64_t* bits) {
    const int size = static_cast<int>(type & kInputSizeBits);
    const bool is_unsigned = type & kInputUnsigned;
    const uint64_t mask = size == 64 ? ~uint64_t{0} : (uint64_t{1} << size) - 1;
    *bits = 0;
    if (t.empty() || t == "-" || t == "&") return true;
    if (t[0] == '&') {
        const int base = (t[1] == 'H' || t[1] == 'h') ? 16 : 8;
        uint64_t value = 0;
        std::from_chars(t.data() + 2, t.data() + t.size(), value, base);
        *bits = value & mask;
        return size == 64 || value <= mask;
    }
    if (is_unsigned) {
        uint64_t value = 0;
        const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
        *bits = value;
        return error == std::errc() && end == t.data() + t.size() && value <= mask;
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    *bits = static_cast<uint64_t>(value) & mask;
    const int64_t largest = size == 64 ? INT64_MAX : (int64_t{1} << (size - 1)) - 1;
    return error == std::errc() && end == t.data() + t.size() && value <= largest &&
           value >= -largest - 1;
}

uint64_t stored_integer(const uint8_t* storage, uint32_t type) {
    uint64_t bits = 0;
    std::memcpy(&bits, storage, (type & kInputSizeBits) / 8);
    return bits;
}

// The floating-point value of the field, converted as the C library reads it; an &H or &O
// number is stored rounded to the target's type like any other.
long double float_of(const std::string& t, int size) {
    if (t[0] == '&') {
        uint64_t value = 0;
        if (t.size() > 2)
            std::from_chars(t.data() + 2, t.data() + t.size(), value,
                            t[1] == 'H' || t[1] == 'h' ? 16 : 8);
        if (size == 32) return static_cast<float>(value);
        if (size == 64) return static_cast<double>(value);
        return static_cast<long double>(value);
    }
    std::string text = t;
    for (char& c : text) {
        if (c == 'D' || c == 'd') c = 'E';
    }
    if (size == 32) return std::strtof(text.c_str(), nullptr);
    return std::strtod(text.c_str(), nullptr);
}

class RandomTyping : public InputTest {
  protected:
    // Checks the line now on the screen against the target; true while all is well.
    static bool line_agrees(const TargetType& target, const void* storage) {
        const std::string line = typed_line();
        EXPECT_LE(line.size(), static_cast<size_t>(kMaxInputLength));
        std::string field;
        const bool line_mode = target.type & kInputWholeLine;
        EXPECT_TRUE(field_of(line, line_mode, &field)) << "accepted line \"" << line << '"';
        if (target.type & kInputString) {
            EXPECT_EQ(text_of(static_cast<const string_desc*>(storage)), field) << line;
        } else if (target.type & kInputFloat) {
            const int size = static_cast<int>(target.type & kInputSizeBits);
            const long double stored = stored_float(static_cast<const uint8_t*>(storage), size);
            EXPECT_TRUE(std::isfinite(stored)) << line;
            EXPECT_EQ(stored, field.empty() ? 0 : float_of(field, size)) << line;
        } else {
            uint64_t expected = 0;
            EXPECT_TRUE(integer_of(field, target.type, &expected)) << "field \"" << field << '"';
            EXPECT_EQ(stored_integer(static_cast<const uint8_t*>(storage), target.type), expected)
                << line;
        }
        return !::testing::Test::HasFailure();
    }

    // Puts up a fresh target of the type; storage is used for numbers.
    static void* make_target(const TargetType& target, uint8_t* storage) {
        void* address = storage;
        if (target.type & kInputString) address = string_new(0, false);
        input_targets[1] = address;
        input_types[1] = target.type;
        return address;
    }

    // Types random keys into a fresh target of every type, checking the line after each key.
    void type_random_lines(uint32_t seed) {
        std::mt19937 random(seed);
        for (const TargetType& target : kTargetTypes) {
            SCOPED_TRACE(target.name);
            SetUp();
            alignas(16) uint8_t storage[16] = {};
            void* address = make_target(target, storage);
            for (const std::string& key : random_keys(random)) type_key(key);
            bool agreeing = true;
            before_each_key() = [&] {
                if (agreeing) agreeing = line_agrees(target, address);
            };
            type_keys("\r");
            input_line(1, 0);
            ASSERT_FALSE(ran_out());
            ASSERT_TRUE(agreeing);

            // The screen shows exactly what typing the final line from the start shows.
            const std::string line = typed_line();
            const std::vector<uint8_t> page(dest().pixels, dest().pixels + 80 * 25 * 2);
            const screen_image after = dest();
            SetUp();
            make_target(target, storage);
            input(line);
            EXPECT_EQ(std::vector<uint8_t>(dest().pixels, dest().pixels + 80 * 25 * 2), page);
            EXPECT_EQ(dest().cursor_col, after.cursor_col);
            EXPECT_EQ(dest().cursor_row, after.cursor_row);
            EXPECT_EQ(dest().wrap_pending, after.wrap_pending);
        }
    }
};

// Seeds that once found faults (the first two: &H and &O numbers rounded to the target type),
// then one fresh seed per run; INPUT_TEST_SEED replaces them all to repeat a failing run.
std::vector<uint32_t> seeds_to_run() {
    if (const char* text = std::getenv("INPUT_TEST_SEED")) {
        return {static_cast<uint32_t>(std::strtoul(text, nullptr, 10))};
    }
    return {2987761839u, 3219214357u, 1u, 20260101u, std::random_device{}()};
}

TEST_F(RandomTyping, EveryKeyKeepsLineAndTargetInAgreement) {
    for (const uint32_t seed : seeds_to_run()) {
        SCOPED_TRACE("INPUT_TEST_SEED=" + std::to_string(seed));
        type_random_lines(seed);
        if (HasFailure()) {
            std::printf("RandomTyping failed with INPUT_TEST_SEED=%u\n", seed);
            return;
        }
    }
}

}  // namespace
