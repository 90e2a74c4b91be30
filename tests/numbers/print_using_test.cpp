// PRINT USING: every field kind against the texts the classic runtime prints, for each type.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

#include "tests/numbers/numbers_fixture.h"

namespace {

using Value = std::variant<int64_t, uint64_t, float, double, long double, const char*>;

struct Case {
    const char* format;
    Value value;
    const char* text;  // what the call appends
    int32_t next;      // the position it returns
    int32_t start = 0;
    int32_t error = 0;
};

class PrintUsingTest : public NumbersTest {
  protected:
    // One call into a fresh destination: what it appended and what it returned.
    std::pair<std::string, int32_t> run(const char* format, const Value& value, int32_t start) {
        string_desc* f = string_from_text(format);
        int32_t next = std::visit(
            [&](auto v) -> int32_t {
                using T = decltype(v);
                if constexpr (std::is_same_v<T, int64_t>) {
                    return print_using_int64(f, v, start, destination_);
                } else if constexpr (std::is_same_v<T, uint64_t>) {
                    return print_using_uint64(f, v, start, destination_);
                } else if constexpr (std::is_same_v<T, float>) {
                    return print_using_single(f, v, start, destination_);
                } else if constexpr (std::is_same_v<T, double>) {
                    return print_using_double(f, v, start, destination_);
                } else if constexpr (std::is_same_v<T, long double>) {
                    return print_using_extended(f, v, start, destination_);
                } else {
                    return print_using_string(f, start, destination_, string_from_text(v));
                }
            },
            value);
        return {text(destination_), next};
    }

    void check(const Case* cases, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const Case& c = cases[i];
            errors_reset_for_tests();
            string_assign(destination_, empty_string);
            auto [got, next] = run(c.format, c.value, c.start);
            const std::string name = std::string("format \"") + c.format + "\" case " +
                                     std::to_string(i);
            EXPECT_EQ(got, c.text) << name;
            EXPECT_EQ(next, c.next) << name;
            EXPECT_EQ(pending_error, c.error) << name;
        }
        errors_reset_for_tests();
    }

    void SetUp() override {
        NumbersTest::SetUp();
        destination_ = string_new(0, false);
    }
    void TearDown() override {
        string_free(destination_);
        NumbersTest::TearDown();
    }

    string_desc* destination_ = nullptr;
};

#define CHECK_CASES(cases) check(cases, sizeof(cases) / sizeof(cases[0]))

TEST_F(PrintUsingTest, FixedFieldsSignsAndFill) {
    const Case cases[] = {
        {"##.##", 3.14159f, " 3.14", 0},
        {"##.##", -3.14159f, "-3.14", 0},
        {"###", 1234.0f, "%1234", 0},
        {"#,###", 1234.0f, "1,234", 0},
        {"###,###", 1234567.0f, "%1,234,567", 0},
        {"##,###,###", 1234567.0f, " 1,234,567", 0},
        {"**$#,###.##", 1234.5f, "**$1,234.50", 0},
        {"$$###.##", 45.678f, "  $45.68", 0},
        {"**##", 5.0f, "***5", 0},
        {"**##", -5.0f, "**-5", 0},
        {"+##.##", -1.5f, "- 1.50", 0},
        {"+##.##", 1.5f, "+ 1.50", 0},
        {"##.##-", -1.5f, " 1.50-", 0},
        {"##.##-", 1.5f, " 1.50 ", 0},
        {"##.##+", 1.5f, " 1.50+", 0},
        {"##.##+", -1.5f, " 1.50-", 0},
        {"#", 0.7f, "1", 0},
        {"#", 9.5f, "%10", 0},
        {"##", 99.5f, "%100", 0},
        {"#.#", 0.05, "0.1", 0},
        {"#.#", -0.05, "-.1", 0},
        {".##", 0.5f, ".50", 0},
        {".##", -0.5f, "%-.50", 0},
        {"###.##", 0.0f, "  0.00", 0},
        {".##", 0.0f, ".00", 0},
        {"#", -5.0f, "%-5", 0},
        {"##.##", -0.5f, "-0.50", 0},
        {"#", 0.3f, "0", 0},
        {"$$#,###.##", -1234.5, "-$1,234.50", 0},
        {"**$##.##", 1234.5, "$1234.50", 0},
        {"**$##.##", 12345.5, "%$12345.50", 0},
    };
    CHECK_CASES(cases);
}

}  // namespace
