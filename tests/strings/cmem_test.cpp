// The conventional-memory string area inside low_memory and its 4-byte descriptors.
#include "host/low_memory.h"
#include "strings_fixture.h"

namespace {

// Character and descriptor offsets in these tests count from this address, not from the start of
// low_memory.
uint8_t* area() { return low_memory + kCmemStringArea; }

// The low byte comes first: bytes 44 and 1 read as 44 + 256 = 300.
uint32_t u16_at(uint32_t offset) {
    return uint32_t(area()[offset]) | uint32_t(area()[offset + 1]) << 8;
}

// The length and character offset a program reads with PEEK.
void expect_descriptor(const string_desc* s, uint32_t length, uint32_t chars_offset,
                       const char* what) {
    // A missing descriptor ends this helper at once, since the checks below read through its
    // offset. The calling test carries on.
    ASSERT_NE(s->cmem_descriptor, nullptr) << what;
    EXPECT_EQ(s->cmem_descriptor, area() + s->cmem_descriptor_offset) << what;
    EXPECT_EQ(u16_at(s->cmem_descriptor_offset), length) << what;
    EXPECT_EQ(u16_at(s->cmem_descriptor_offset + 2u), chars_offset) << what;
}

}  // namespace

TEST_F(StringsTest, StartUpMakesTheSharedStringsInConventionalMemory) {
    low_memory_clear();
    // The bytes are made non-zero first, so the zeros found later prove that start-up wrote them.
    std::memset(area() + kCmemInitialTop, 0xAA, 8);
    reset_strings();
    EXPECT_TRUE(empty_string->in_cmem && space_string->in_cmem);
    EXPECT_EQ(text(empty_string), "");
    EXPECT_EQ(text(space_string), " ");
    expect_descriptor(empty_string, 0, 256, "empty_string");
    // Both strings report offset 256 because the empty one takes no bytes. The single space then
    // brings cmem_used to 257.
    expect_descriptor(space_string, 1, 256, "space_string");
    EXPECT_EQ(empty_string->cmem_descriptor_offset, 65524);
    // Descriptors are handed out downwards, four bytes each: 65524, then 65520, which is where
    // cmem_top stays. Characters grow upwards to meet them.
    EXPECT_EQ(space_string->cmem_descriptor_offset, 65520);
    EXPECT_EQ(cmem_area.cmem_used, 257);
    EXPECT_EQ(cmem_area.cmem_top, 65520);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(area()[kCmemInitialTop + i], 0) << "reserved byte " << i;
    EXPECT_EQ(temp_top, 1);
}

TEST_F(StringsTest, ConventionalMemoryVariablesGrowAndCompactWithTheirDescriptors) {
    // The low top makes the area small enough for the strings below to run out of room.
    reset_strings({.cmem_top = 1024});
    string_desc* a = string_new_cmem(0, false);
    string_desc* b = string_new_cmem(0, false);
    string_assign(a, literal("first value"));
    expect_descriptor(a, 11, uint32_t(a->chars - area()), "a relocated");
    string_assign(b, literal("second"));
    string_assign(a, temporary(std::string(300, 'a')));  // from the string space: relocated copy
    string_desc* t = string_new_cmem(200, true);
    // Freeing leaves a gap but does not lower cmem_used; only compaction gets the 200 bytes back.
    string_free(t);
    int32_t used = cmem_area.cmem_used;
    // At least 257 + 11 + 6 + 300 + 200 = 774 bytes are in use, so 400 more cannot fit under 1024
    // until the gaps are closed.
    string_desc* big = string_new_cmem(400, false);  // does not fit before compaction
    EXPECT_EQ(cmem_area.compactions, 1);
    EXPECT_LT(cmem_area.cmem_used, used + 400);
    EXPECT_EQ(text(b), "second");
    EXPECT_EQ(text(a), std::string(300, 'a'));
    // Compaction moves characters, so it must also rewrite the offset in each 4-byte descriptor,
    // or a program using PEEK would read the old place.
    expect_descriptor(a, 300, uint32_t(a->chars - area()), "a after compaction");
    expect_descriptor(b, 6, uint32_t(b->chars - area()), "b after compaction");
    expect_descriptor(big, 400, uint32_t(big->chars - area()), "big");
    EXPECT_EQ(b->chars, space_string->chars + 1) << "b slid down against space_string";
}

// Within one store the pointer can be handed over, but v's own 4-byte descriptor must be updated
// to the new length and offset.
TEST_F(StringsTest, ConventionalMemoryTemporaryIsTakenOverByAConventionalMemoryVariable) {
    string_desc* v = string_new_cmem(0, false);
    string_desc* t = string_new_cmem(4, true);
    std::memcpy(t->chars, "cmem", 4);
    uint8_t* chars = t->chars;
    string_assign(v, t);
    EXPECT_EQ(v->chars, chars);
    EXPECT_EQ(t->cmem_descriptor, nullptr) << "temporaries get no 4-byte descriptor";
    expect_descriptor(v, 4, uint32_t(chars - area()), "v");
}

TEST_F(StringsTest, FixedStorageStrictlyInsideTheAreaGetsADescriptor) {
    struct Case {
        uint32_t offset;
        bool temporary;
        bool described;
    };
    // Offsets 1 to 65535 count as inside: 0 is excluded, 65535 is the last byte and 65536 lies
    // just past the end. A temporary gets no descriptor wherever its storage lies.
    const Case cases[] = {{300, false, true},
                          {0, false, false},
                          {65535, false, true},
                          {65536, false, false},
                          {300, true, false}};
    for (const Case& c : cases) {
        string_desc* f = string_from_fixed(area() + c.offset, 1, c.temporary);
        EXPECT_EQ(f->cmem_descriptor != nullptr, c.described) << "offset " << c.offset;
        if (c.described) expect_descriptor(f, 1, c.offset, "fixed");
        string_free(f);
    }
}

// Freed characters are reclaimed before a 4-byte descriptor counts as not fitting.
TEST_F(StringsTest, DescriptorShortageClosesGapsFirst) {
    reset_strings({.cmem_top = 300});  // 292 after the shared strings' descriptors
    string_free(string_new_cmem(30, true));
    string_desc* keep = string_new_cmem(3, true);
    std::memcpy(keep->chars, "abc", 3);
    // 257 + 30 + 3 = 290. The two temporaries took no descriptors, so the top is still 292.
    ASSERT_EQ(cmem_area.cmem_used, 290);
    // A descriptor would lower the top to 288, below the 290 in use. Dropping the freed 30 bytes
    // brings the use down to 260, and then it fits.
    string_desc* v = string_new_cmem(0, false);
    EXPECT_EQ(cmem_area.cmem_top, 288);
    EXPECT_EQ(cmem_area.cmem_used, 260);
    EXPECT_EQ(text(keep), "abc");
    expect_descriptor(v, 0, 260, "v");
    string_desc* f = string_from_fixed(area() + 100, 2, false);
    expect_descriptor(f, 2, 100, "fixed");
}
