// The statement layer translated programs use: arrays of several dimensions and types, the
// GOSUB stack, FOR loops and PRINT's TAB, SPC and "," items.
#include <gtest/gtest.h>

#include "program/basic.h"
#include "tests/support/runtime_reset.h"
#include "tests/support/screen_text.h"

namespace {

class StatementLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_runtime_for_tests();
        control_stacks_reset();
        option_base = 0;
        mark_ = temp_top;
    }
    static int32_t take_error() {
        const int32_t number = pending_error;
        errors_reset_for_tests();
        return number;
    }
    static std::string row(int r) {
        return cells_row_text(low_memory + kTextMemory, 80, r).substr(0, 40);
    }
    int32_t mark_ = 0;
};

TEST_F(StatementLayerTest, ArraysCheckEverySubscript) {
    basic_array* grid = new_array(element_kind::double_);
    const long double lower[] = {-2, 1, 0}, upper[] = {2, 3, 1};
    array_dim(grid, 3, lower, upper);
    ASSERT_EQ(take_error(), 0);
    array_ref<double>(grid, {2, 3, 1}) = 7.5;
    array_ref<double>(grid, {-2, 1, 0}) = 1.25;
    EXPECT_EQ(array_ref<double>(grid, {2, 3, 1}), 7.5);
    EXPECT_EQ(static_cast<double*>(grid->elements)[5 * 3 * 2 - 1], 7.5);
    // Each subscript is held to its own bounds; a failed check gives element 0.
    struct {
        long double a, b, c;
    } outside[] = {{3, 1, 0}, {-3, 1, 0}, {0, 0, 0}, {0, 4, 0}, {0, 1, 2}, {0, 1, -1}};
    for (auto s : outside) {
        EXPECT_EQ(array_ref<double>(grid, {s.a, s.b, s.c}), 1.25);
        EXPECT_EQ(take_error(), 9) << s.a << "," << s.b << "," << s.c;
    }
    // Too few subscripts, a second DIM, bounds the wrong way round.
    array_ref<double>(grid, {1, 1});
    EXPECT_EQ(take_error(), 9);
    array_dim(grid, 3, lower, upper);
    EXPECT_EQ(take_error(), 10);
    const long double backwards[] = {-1};
    array_redim(grid, 1, nullptr, backwards);
    EXPECT_EQ(take_error(), 9);
}

TEST_F(StatementLayerTest, ImplicitArraysAndStringsAndErase) {
    basic_array* names = new_array(element_kind::string);
    string_assign(array_ref<string_desc*>(names, {10}), string_from_text("ten"));
    EXPECT_EQ(text_of(array_ref<string_desc*>(names, {10})), "ten");
    EXPECT_EQ(array_ref<string_desc*>(names, {0})->len, 0);
    array_ref<string_desc*>(names, {11});
    EXPECT_EQ(take_error(), 9);
    array_erase(names);
    option_base = 1;
    EXPECT_EQ(array_ref<string_desc*>(names, {1})->len, 0);  // dimensioned afresh, empty
    array_ref<string_desc*>(names, {0});
    EXPECT_EQ(take_error(), 9);

    basic_array* eight = new_array(element_kind::integer);
    array_ref<int16_t>(eight, {1, 2, 3, 4, 5, 6, 7, 8}) = 42;
    EXPECT_EQ(eight->dimensions, 8);
    EXPECT_EQ(eight->total, 100000000u);  // 10^8: implicit bounds 1 to 10 in each
    EXPECT_EQ(array_ref<int16_t>(eight, {1, 2, 3, 4, 5, 6, 7, 8}), 42);
    array_erase(eight);
    const long double nine[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    array_dim(eight, 9, nullptr, nine);
    EXPECT_EQ(take_error(), 9);
}

TEST_F(StatementLayerTest, GosubStackUnderflowAndLimit) {
    EXPECT_EQ(gosub_pop(), 0);
    EXPECT_EQ(take_error(), 3);
    for (int32_t i = 1; i <= kGosubLimit; ++i) ASSERT_TRUE(gosub_push(i));
    EXPECT_FALSE(gosub_push(0));
    EXPECT_EQ(take_error(), 7);
    EXPECT_EQ(gosub_pop(), kGosubLimit);
}

TEST_F(StatementLayerTest, ForLoopsCountLikeTheInterpreters) {
    struct Case {
        long double start, limit, step;
        int runs;
        float after;
    } cases[] = {
        {1, 3, 1, 3, 4},     {3, 1, 1, 0, 3},      {3, 1, -1, 3, 0},
        {0, 1, 0.1L, 10, 1.0000001f}  /* SINGLE tenths pass 1 */, {1, 1, 0, -1, 1}, // step 0 never ends: stopped after 20 runs
        {10, 1, -3, 4, -2},
    };
    for (const Case& c : cases) {
        control_stacks_reset();
        float i = 0;
        int runs = 0;
        if (for_start(&i, number_kind::single, 1, c.start, c.limit, c.step)) {
            do ++runs;
            while (for_next(&i) == 1 && runs < 20);
        }
        EXPECT_EQ(c.runs < 0 ? 20 : c.runs, runs) << c.start << " to " << c.limit;
        if (c.runs >= 0) {
            EXPECT_NEAR(i, c.after, 1e-5) << c.start << " to " << c.limit;
        }
    }
    // NEXT of the outer loop closes the inner one; NEXT without its FOR is error 1.
    control_stacks_reset();
    int16_t outer = 0, inner = 0;
    for_start(&outer, number_kind::integer, 1, 1, 2, 1);
    for_start(&inner, number_kind::integer, 2, 1, 5, 1);
    EXPECT_EQ(for_next(&outer), 1);
    EXPECT_EQ(for_next(&inner), 0);
    EXPECT_EQ(take_error(), 1);
    // A bare NEXT steps the newest loop; RETURN closes loops opened in the subroutine.
    EXPECT_EQ(for_next(nullptr), 0);
    EXPECT_EQ(outer, 3);
    gosub_push(9);
    for_start(&inner, number_kind::integer, 2, 1, 5, 1);
    EXPECT_EQ(gosub_pop(), 9);
    EXPECT_EQ(for_next(&inner), 0);
    EXPECT_EQ(take_error(), 1);
    // A subroutine's FOR on a variable the caller's loop uses leaves the caller's loop open.
    control_stacks_reset();
    for_start(&outer, number_kind::integer, 1, 1, 2, 1);
    gosub_push(3);
    for_start(&inner, number_kind::integer, 2, 1, 1, 1);
    for_start(&outer, number_kind::integer, 4, 0, 0, 1);
    EXPECT_EQ(for_next(&outer), 0);
    EXPECT_EQ(for_next(&inner), 0);
    EXPECT_EQ(gosub_pop(), 3);
    EXPECT_EQ(for_next(&outer), 1);
    EXPECT_EQ(take_error(), 0);
}

TEST_F(StatementLayerTest, PrintItemsOfEveryKind) {
    PrintStatement(mark_).text("A").comma().text("B").tab(20).text("C").spc(3).text("D").end_line();
    PrintStatement(mark_).number(1.5f).number_double(1.0 / 3).number_integer(-7).end_line();
    PrintStatement(mark_).text("XXXXXXXXXX").tab(5).text("E").end_line();
    EXPECT_EQ(row(1), "A             B    C   D                ");
    EXPECT_EQ(row(2), " 1.5  .3333333333333333 -7              ");
    EXPECT_EQ(row(3), "XXXXXXXXXX                              ");
    EXPECT_EQ(row(4), "    E                                   ");
}

}  // namespace
