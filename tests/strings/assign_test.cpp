// string_assign: take-over, copies, growth in place, relocation and fixed-length targets.
#include "strings_fixture.h"

// The variable receives the temporary's character pointer, and only the temporary's descriptor
// goes back to the pool. The characters then belong to v, so the string space's list entry has to
// name v as well.
TEST_F(StringsTest, AssigningATemporaryTakesOverItsCharactersWithoutCopying) {
    string_desc* v = string_new(0, false);
    string_desc* t = temporary("HELLO");
    uint8_t* chars = t->chars;
    // The temporary holds the top slot, so giving it up must bring temp_top down by exactly one.
    int32_t mark = temp_top - 1;
    EXPECT_EQ(string_assign(v, t), v);
    EXPECT_EQ(v->chars, chars);
    EXPECT_EQ(text(v), "HELLO");
    EXPECT_EQ(last_released_descriptor(), t);
    EXPECT_EQ(temp_top, mark);
    EXPECT_EQ(string_space_store.list.slots[v->home_index], v);
}

// Self-assignment has to be caught before the take-over path: for t, that path would release the
// very descriptor that is also the target.
TEST_F(StringsTest, AssigningAStringToItselfChangesNothing) {
    string_desc* v = variable("same");
    string_desc* t = temporary("temp");
    EXPECT_EQ(string_assign(v, v), v);
    EXPECT_EQ(string_assign(t, t), t);
    EXPECT_EQ(text(v), "same");
    EXPECT_EQ(text(t), "temp");
    EXPECT_TRUE(t->is_temp);
    EXPECT_EQ(temp_list.slots[t->temp_index], t);
}

// Where the characters of a variable go when a text is assigned to it.
TEST_F(StringsTest, AssignmentGrowsInPlaceOrRelocates) {
    enum class Place { Same, EndOfSpace };
    struct Case {
        const char* name;
        int32_t first_length;   // the variable starts as string_new(first_length) holding 'a's
        bool followed_by_live;  // another variable right behind it
        const char* assigned;
        Place place;
    };
    // The outcome depends on the room behind the variable. With a neighbour present, a 2-character
    // string still takes 22 characters without moving, while the longest text would run into the
    // neighbour and must go elsewhere.
    const Case cases[] = {
        {"last string grows in place", 2, false, "a much longer text than before", Place::Same},
        {"growth into its own spare bytes", 2, true, "twenty-something chars", Place::Same},
        {"growth past the next live string relocates", 2, true,
         "a text that reaches past the start of the next variable, which lies behind the "
         "spare bytes and a released slot",
         Place::EndOfSpace},
        {"a shorter text never moves", 10, true, "short", Place::Same},
        {"an empty text never moves", 10, true, "", Place::Same},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty space, so earlier strings cannot change what lies behind
        // the variable.
        reset_strings();
        string_desc* v = string_new(c.first_length, false);
        std::memset(v->chars, 'a', size_t(c.first_length));
        if (c.followed_by_live) variable("next");
        uint8_t* before = v->chars;
        int64_t used_before = string_space_store.used;
        string_assign(v, literal(c.assigned));
        EXPECT_EQ(text(v), c.assigned) << c.name;
        // A relocated string starts at the first byte that was unused before the assignment, so
        // the expected address comes from the old value of used.
        uint8_t* expected =
            c.place == Place::Same ? before : string_space_store.start + used_before;
        EXPECT_EQ(v->chars, expected) << c.name;
        EXPECT_GE(string_space_store.used, string_space_end_of(v)) << c.name;
    }
}

// Only temporaries are consumed. The count is read after both strings exist, so a change could
// come only from the assignment itself.
TEST_F(StringsTest, AssigningAVariableCopiesAndFreesNothing) {
    string_desc* a = variable("source");
    string_desc* b = string_new(0, false);
    int32_t released = descriptor_pool.free_count;
    string_assign(b, a);
    EXPECT_EQ(text(b), "source");
    EXPECT_NE(b->chars, a->chars);
    EXPECT_EQ(descriptor_pool.free_count, released);
}

TEST_F(StringsTest, FixedLengthTargetKeepsItsLength) {
    struct Case {
        const char* assigned;
        const char* stored;
    };
    // The stored text is cut or padded with spaces to four bytes: "AB" becomes "AB" and two
    // spaces, and an empty text blanks the whole field.
    const Case cases[] = {{"ABCDEFG", "ABCD"}, {"AB", "AB  "}, {"", "    "}, {"WXYZ", "WXYZ"}};
    for (const Case& c : cases) {
        char storage[5] = "....";
        string_desc* f = string_from_fixed(storage, 4, false);
        string_assign(f, temporary(c.assigned));
        EXPECT_EQ(f->len, 4) << c.assigned;
        EXPECT_EQ(std::string(storage, 4), c.stored) << c.assigned;
        EXPECT_EQ(temp_top, 1) << c.assigned;
        string_free(f);
    }
}

// Characters in conventional memory cannot be handed to a string-space variable by pointer, so
// they are copied. The temporary is still consumed, just as in a take-over.
TEST_F(StringsTest, TemporaryFromTheOtherStoreIsCopiedAndFreed) {
    string_desc* v = string_new(0, false);
    string_desc* t = string_new_cmem(3, true);
    std::memcpy(t->chars, "cme", 3);
    string_assign(v, t);
    EXPECT_EQ(text(v), "cme");
    EXPECT_FALSE(v->in_cmem);
    EXPECT_EQ(temp_top, 1);
    EXPECT_EQ(last_released_descriptor(), t);
}
