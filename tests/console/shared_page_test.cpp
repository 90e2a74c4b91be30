// Block operations on shared cells against memmove, memset, memcpy and memcmp, at every start
// alignment and length around the 64-bit words they work in.
#include "console/shared_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr size_t kBytes = 96;

// A buffer of distinct bytes on an 8-byte boundary, so that offsets choose the alignment.
struct Buffer {
    alignas(8) uint8_t bytes[kBytes];
    Buffer() {
        for (size_t i = 0; i < kBytes; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    }
};

// Every even start offset within a word, every length up to several words.
template <typename Check>
void for_each_run(Check check) {
    for (size_t start = 0; start < 8; start += 2) {
        for (size_t cells = 0; cells <= 17; ++cells) check(start, cells);
    }
}

TEST(SharedPage, MovesLikeMemmoveInBothDirectionsAndAnyAlignment) {
    for_each_run([](size_t start, size_t cells) {
        // Distances of whole words (rows) and of single cells, forwards and backwards.
        for (const long distance : {-16L, -8L, -6L, -2L, 2L, 4L, 8L, 24L}) {
            const long target = static_cast<long>(start) + 24 + distance;
            Buffer shared, model;
            cells_move(shared.bytes + target, shared.bytes + start + 24, cells);
            std::memmove(model.bytes + target, model.bytes + start + 24, cells * 2);
            ASSERT_EQ(0, std::memcmp(shared.bytes, model.bytes, kBytes))
                << "start " << start << ", cells " << cells << ", distance " << distance;
        }
    });
}

TEST(SharedPage, FillsReadsWritesAndComparesOnlyTheRun) {
    for_each_run([](size_t start, size_t cells) {
        const std::string name =
            "start " + std::to_string(start) + ", cells " + std::to_string(cells);
        Buffer shared, model;
        cells_fill(shared.bytes + start, cells, 'A', 0x1E);
        for (size_t i = 0; i < cells; ++i) {
            model.bytes[start + i * 2] = 'A';
            model.bytes[start + i * 2 + 1] = 0x1E;
        }
        ASSERT_EQ(0, std::memcmp(shared.bytes, model.bytes, kBytes)) << name << ": fill";

        std::vector<uint8_t> copy(cells * 2 + 1, 0xEE);
        cells_read(copy.data() + 1, shared.bytes + start, cells);  // odd private address
        ASSERT_EQ(0, std::memcmp(copy.data() + 1, model.bytes + start, cells * 2)) << name;
        ASSERT_TRUE(cells_equal(shared.bytes + start, copy.data() + 1, cells)) << name;
        for (size_t i = 0; i < cells * 2; ++i) {  // a difference in any byte is seen
            copy[1 + i] ^= 0x40;
            ASSERT_FALSE(cells_equal(shared.bytes + start, copy.data() + 1, cells))
                << name << ", byte " << i;
            copy[1 + i] ^= 0x40;
        }

        Buffer written;
        cells_write(written.bytes + start, Buffer().bytes + 40, cells);
        Buffer expected;
        std::memcpy(expected.bytes + start, Buffer().bytes + 40, cells * 2);
        ASSERT_EQ(0, std::memcmp(written.bytes, expected.bytes, kBytes)) << name << ": write";
    });
}

}  // namespace
