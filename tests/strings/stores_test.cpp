// The string space, its compaction and growth, the home lists and program_alloc.
#include "strings_fixture.h"

namespace {

// The live strings of the string-space list in order, with their texts.
std::vector<std::string> live_texts() {
    std::vector<std::string> texts;
    const HomeList& list = string_space_store.list;
    for (int32_t i = 0; i < list.count; ++i) {
        // Released slots stay in the list as markers until it is trimmed or squeezed, and text()
        // must not dereference one.
        if (list.slots[i] != kReleasedSlot) texts.push_back(text(list.slots[i]));
    }
    return texts;
}

}  // namespace

TEST_F(StringsTest, FreeingTheLastStringPullsUsedBack) {
    string_desc* a = string_new(5, false);
    string_desc* b = string_new(7, false);
    string_desc* c = string_new(3, false);
    // Taken while all three strings live, to show that a hole in the middle is not reclaimed at
    // once.
    int64_t used = string_space_store.used;
    string_free(b);
    EXPECT_EQ(string_space_store.used, used) << "a freed middle string leaves used alone";
    // With b already free, a becomes the last live string, so used drops past both b and c to the
    // end of a plus the spare bytes, and both of their list slots go as well.
    string_free(c);
    EXPECT_EQ(string_space_store.used, string_space_end_of(a) + kSpareBytes);
    EXPECT_EQ(string_space_store.list.count, 1);
    string_free(a);
    EXPECT_EQ(string_space_store.used, 0);
    EXPECT_EQ(string_space_store.list.count, 0);
}

// Layout: a at 32 (after its released first slot), then gaps of 164 and 64 bytes before b and c.
TEST_F(StringsTest, CompactionClosesGapsAboveThirtyTwoBytes) {
    reset_strings({.string_space_bytes = 400});
    string_desc* a = variable("first");
    string_desc* gap = string_new(100, false);
    string_desc* b = variable("second");
    string_desc* small_gap = string_new(0, false);
    string_desc* c = variable("third");
    // Both strings lie below c, which is still live, so freeing them leaves holes that only
    // compaction can close.
    string_free(gap);
    string_free(small_gap);
    // This request does not fit behind c and so triggers the compaction; the three variables must
    // survive the move with their descriptors pointing at the new places.
    string_desc* big = string_new(120, true);
    // The new string's bytes are filled in here because live_texts() reads them below.
    std::memset(big->chars, 'x', 120);
    EXPECT_EQ(string_space_store.compactions, 1);
    EXPECT_EQ(string_space_store.size, 400);
    EXPECT_EQ(a->chars, string_space_store.start + 32) << "a gap of 32 bytes stays";
    EXPECT_EQ(b->chars, a->chars + a->len);
    EXPECT_EQ(c->chars, b->chars + b->len);
    // The kept gap and the three texts take 32 + 5 + 6 + 5 = 48 bytes, so big runs from 48 to 168
    // and the space can stay at 400.
    EXPECT_EQ(big->chars, c->chars + c->len);
    EXPECT_EQ(live_texts(),
              (std::vector<std::string>{"first", "second", "third", std::string(120, 'x')}));
}

TEST_F(StringsTest, RequestThatDoesNotFitGrowsTheSpaceAndRebasesEveryString) {
    reset_strings({.string_space_bytes = 256});
    std::vector<std::string> expected;
    for (const char* t : {"alpha", "beta", "gamma", "delta"}) {
        variable(t);
        expected.push_back(t);
    }
    // 300 bytes exceed the whole space of 256, so compaction alone could not make room.
    string_desc* big = string_new(300, false);
    std::memset(big->chars, 'z', 300);
    expected.push_back(std::string(300, 'z'));
    // The new size is the request with its spare bytes plus twice the old size.
    EXPECT_EQ(string_space_store.size, 300 + kSpareBytes + 2 * 256);
    EXPECT_EQ(live_texts(), expected);
    // Growth may move the block, so each live descriptor must point into the new one and end
    // within the used part.
    for (int32_t i = 0; i < string_space_store.list.count; ++i) {
        const string_desc* s = string_space_store.list.slots[i];
        if (s == kReleasedSlot) continue;
        EXPECT_GE(s->chars, string_space_store.start);
        EXPECT_LE(string_space_end_of(s), string_space_store.used);
    }
}

TEST_F(StringsTest, FullHomeListIsSqueezedAndDoubledOnlyWhenStillHalfFull) {
    reset_strings({.home_list_slots = 4});
    HomeList& list = string_space_store.list;
    std::vector<string_desc*> strings;
    for (int i = 0; i < 5; ++i) strings.push_back(string_new(1, false));
    for (int i = 0; i < 4; ++i) string_free(strings[size_t(i)]);
    string_new(1, false);
    EXPECT_EQ(list.capacity, 4) << "squeezing alone made room";
    EXPECT_EQ(strings[4]->home_index, 0);
    EXPECT_EQ(list.slots[0], strings[4]);
    for (int i = 0; i < 4; ++i) string_new(1, false);
    EXPECT_EQ(list.capacity, 8) << "five live strings out of four slots";
    for (int32_t i = 0; i < list.count; ++i) EXPECT_EQ(list.slots[i]->home_index, i);
}

TEST_F(StringsTest, ProgramAllocRoundsToEightBytes) {
    struct Case {
        uint32_t size;
        ptrdiff_t consumed;
    };
    const Case cases[] = {{1, 8}, {8, 8}, {9, 16}, {0, 0}, {15, 16}};
    for (const Case& c : cases) {
        auto* first = static_cast<uint8_t*>(program_alloc(c.size));
        // The second address shows where the first allocation ended: a size of 9 puts it 16 bytes
        // on, while a size of 0 consumes nothing and both calls return the same address.
        auto* second = static_cast<uint8_t*>(program_alloc(1));
        EXPECT_EQ(second - first, c.consumed) << "size " << c.size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 8, 0u) << "size " << c.size;
    }
}

TEST_F(StringsTest, ProgramAllocStartsALargerBlockAndResetsWithinTheCurrentOne) {
    // A block added later holds the request plus twice the size of the block before it, which
    // gives the 168 = 40 + 2 * 64 bytes used below.
    reset_strings({.program_block_bytes = 64});
    auto* a = static_cast<uint8_t*>(program_alloc(40));
    auto* b = static_cast<uint8_t*>(program_alloc(40));  // does not fit: a block of 40 + 128
    auto* c = static_cast<uint8_t*>(program_alloc(120));
    EXPECT_EQ(c - b, 40) << "the new block holds 168 bytes";
    auto* d = static_cast<uint8_t*>(program_alloc(16));  // 8 bytes left: a block of 16 + 336
    // Rewinding to an address inside the current block makes the next allocation start exactly
    // there.
    program_alloc_reset(d + 8);
    EXPECT_EQ(program_alloc(8), d + 8);
    program_alloc_reset(a);  // not in the current block: back to its start
    EXPECT_EQ(program_alloc(8), d);
}
