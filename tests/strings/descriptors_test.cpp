// Descriptors, temporaries and their release.
#include <algorithm>
#include <array>

#include "strings_fixture.h"

TEST_F(StringsTest, TextOfNullIsAnEmptyReadOnlyTemporary) {
    string_desc* s = string_from_text(nullptr);
    EXPECT_EQ(s->len, 0);
    EXPECT_TRUE(s->is_temp && s->is_readonly);
    // temp_top is the next free slot, so the newest temporary sits one below it.
    EXPECT_EQ(s->temp_index, temp_top - 1);
}

// The pool works as a stack, so b, freed last, is handed out first. Both descriptors had flags or
// indexes set, and none of these may leak into their next use.
TEST_F(StringsTest, ReleasedDescriptorsComeBackLastFirstAndCleared) {
    string_desc* a = string_new(3, true);
    string_desc* b = string_from_text("x");
    string_free(a);
    string_free(b);
    string_desc* first = string_new(0, false);
    string_desc* second = string_from_fixed(nullptr, 0, false);
    EXPECT_EQ(first, b);
    EXPECT_EQ(second, a);
    EXPECT_FALSE(first->is_readonly || first->is_temp);
    EXPECT_EQ(second->temp_index, 0);
    EXPECT_EQ(second->home_index, 0);
}

// A second slot for the same string would make the release reach it twice.
TEST_F(StringsTest, MakeTempListsAStringOnce) {
    string_desc* s = string_new(4, false);
    int32_t mark = temp_top;
    string_make_temp(s);
    string_make_temp(s);
    EXPECT_EQ(temp_top, mark + 1);
    EXPECT_TRUE(s->is_temp);
    string_release_temps(mark, 0);
    EXPECT_EQ(temp_top, mark);
}

TEST_F(StringsTest, ReleaseTempsFreesDownToTheMarkAndCarriesTheValue) {
    int32_t outer = temp_top;
    string_desc* kept = temporary("kept");
    string_desc* early = temporary("early");
    int32_t mark = temp_top;
    temporary("a");
    literal("b");
    string_from_fixed(nullptr, 0, true);
    // The second argument comes back unchanged, so a result can be worked out first and returned
    // through the call that frees its temporaries.
    EXPECT_EQ(string_release_temps(mark, -1), -1);
    EXPECT_EQ(temp_top, mark);
    EXPECT_EQ(text(kept), "kept");

    // A lower slot released earlier is passed too: temp_top may end below the mark.
    temporary("c");
    // With temp_top at 1 on entry, kept is in slot 1, early in 2 and "c" in 3. Freeing early only
    // leaves a hole, because "c" is still above it.
    string_free(early);
    EXPECT_EQ(temp_top, mark + 1);
    EXPECT_EQ(string_release_temps(mark, 7), 7);
    // The release frees "c", then passes the hole in slot 2 and stops above kept, one slot below
    // the mark.
    EXPECT_EQ(temp_top, outer + 1);
    string_release_temps(outer, 0);
    EXPECT_EQ(temp_top, 1);
}

TEST_F(StringsTest, FreeingTemporariesInAnyOrderLeavesTempTopAtOne) {
    // The order must start sorted, since next_permutation stops after the last arrangement in
    // sorted order. From here the loop covers all 24.
    std::array<int, 4> order{0, 1, 2, 3};
    do {
        // One temporary of each kind, as they differ in where their characters live but share the
        // same list of slots.
        std::array<string_desc*, 4> temps{temporary("a"), literal("b"), string_new_cmem(2, true),
                                          string_from_fixed(nullptr, 0, true)};
        for (int i : order) string_free(temps[size_t(i)]);
        ASSERT_EQ(temp_top, 1) << "order " << order[0] << order[1] << order[2] << order[3];
    } while (std::next_permutation(order.begin(), order.end()));
}

// Taking over the top temporary lowers temp_top past slots freed before it, as a free does.
TEST_F(StringsTest, TakeOverOfTheTopTemporaryLowersTempTopPastReleasedSlots) {
    string_desc* v = string_new(0, false);
    string_desc* lower = temporary("lower");
    string_desc* top = temporary("top");
    // Slot 1 is now a hole under the temporary in slot 2, so taking that one over must lower
    // temp_top by two, from 3 to 1.
    string_free(lower);
    string_assign(v, top);
    EXPECT_EQ(temp_top, 1);
    EXPECT_EQ(text(v), "top");
}

// Index 0 can mean "not listed" because temp_top rests at 1, so no temporary is ever given slot 0.
TEST_F(StringsTest, ListedExactlyWhenTempIndexIsSet) {
    string_desc* t = temporary("t");
    string_desc* v = string_new(0, false);
    EXPECT_EQ(temp_list.slots[t->temp_index], t);
    EXPECT_EQ(v->temp_index, 0);
    string_free(t);
    EXPECT_EQ(temp_top, 1);
}
