// Block operations on text cells that the frame producer may be reading.
#include "console/shared_page.h"

#include <cstring>

// Blocks go through naturally aligned 64-bit words, four cells at a time, with relaxed atomic
// accesses: on x86-64 each is one plain mov, so a block costs about what memmove or memcmp
// costs, and still every access that may meet the other thread is an atomic one. Cells before
// the first aligned word and after the last go one by one. A word holds whole cells (pages
// start on an even address), so a reader never sees half a cell, only a mix of old and new
// cells, which the next frame corrects.

namespace {

constexpr size_t kWordBytes = 8;
constexpr size_t kCellsPerWord = kWordBytes / 2;

std::atomic_ref<uint64_t> shared_word(const uint8_t* at) {
    return std::atomic_ref<uint64_t>(*reinterpret_cast<uint64_t*>(const_cast<uint8_t*>(at)));
}
uint64_t word_load(const uint8_t* at) { return shared_word(at).load(std::memory_order_relaxed); }
void word_store(uint8_t* at, uint64_t value) {
    shared_word(at).store(value, std::memory_order_relaxed);
}

uint16_t plain_cell(const uint8_t* cell) {
    uint16_t value;
    std::memcpy(&value, cell, 2);
    return value;
}
uint64_t plain_word(const uint8_t* at) {
    uint64_t value;
    std::memcpy(&value, at, kWordBytes);
    return value;
}

// Cells from `at` to the next 8-byte boundary of the shared side (at most the whole run).
size_t head_cells(const uint8_t* at, size_t cells) {
    const size_t misaligned = reinterpret_cast<uintptr_t>(at) % kWordBytes;
    const size_t head = misaligned == 0 ? 0 : (kWordBytes - misaligned) / 2;
    return head < cells ? head : cells;
}

// A run split into single cells, whole words and single cells, aligned on the shared side.
struct Split {
    size_t head, words, tail;  // cells, words, cells
};
Split split_run(const uint8_t* shared, size_t cells) {
    const size_t head = head_cells(shared, cells);
    const size_t words = (cells - head) / kCellsPerWord;
    return {head, words, cells - head - words * kCellsPerWord};
}

// The word loops take four words a step: the compiler neither unrolls nor vectorises atomic
// accesses, and one step per word leaves the loop bound by its own counter and by the chain of
// ORs in the comparison.
constexpr size_t kStepWords = 4;

void words_forward(uint8_t* to, const uint8_t* from, size_t words) {
    size_t i = 0;
    for (; i + kStepWords <= words; i += kStepWords) {
        const uint8_t* f = from + i * kWordBytes;
        const uint64_t a = word_load(f), b = word_load(f + 8), c = word_load(f + 16),
                       d = word_load(f + 24);
        uint8_t* t = to + i * kWordBytes;
        word_store(t, a), word_store(t + 8, b), word_store(t + 16, c), word_store(t + 24, d);
    }
    for (; i < words; ++i) word_store(to + i * kWordBytes, word_load(from + i * kWordBytes));
}

void words_backward(uint8_t* to, const uint8_t* from, size_t words) {
    size_t i = words;
    for (; i >= kStepWords; i -= kStepWords) {
        const uint8_t* f = from + (i - kStepWords) * kWordBytes;
        const uint64_t a = word_load(f), b = word_load(f + 8), c = word_load(f + 16),
                       d = word_load(f + 24);
        uint8_t* t = to + (i - kStepWords) * kWordBytes;
        word_store(t + 24, d), word_store(t + 16, c), word_store(t + 8, b), word_store(t, a);
    }
    for (; i > 0; --i)
        word_store(to + (i - 1) * kWordBytes, word_load(from + (i - 1) * kWordBytes));
}

// The OR of all differences between shared and private words.
uint64_t words_differences(const uint8_t* shared, const uint8_t* copy, size_t words) {
    uint64_t a = 0, b = 0, c = 0, d = 0;
    size_t at = 0;
    for (size_t i = 0; i + kStepWords <= words; i += kStepWords, at += kStepWords * kWordBytes) {
        a |= word_load(shared + at) ^ plain_word(copy + at);
        b |= word_load(shared + at + 8) ^ plain_word(copy + at + 8);
        c |= word_load(shared + at + 16) ^ plain_word(copy + at + 16);
        d |= word_load(shared + at + 24) ^ plain_word(copy + at + 24);
    }
    for (size_t i = words / kStepWords * kStepWords; i < words; ++i, at += kWordBytes) {
        a |= word_load(shared + at) ^ plain_word(copy + at);
    }
    return a | b | c | d;
}

void copy_cell(uint8_t* to, const uint8_t* from) {
    shared_cell(to).store(cell_load(from), std::memory_order_relaxed);
}

// Word moves need both ends on the same alignment; a scroll moves by whole rows of 80 or 40
// cells, which keeps it. Anything else goes cell by cell.
bool same_alignment(const uint8_t* to, const uint8_t* from) {
    return reinterpret_cast<uintptr_t>(to) % kWordBytes ==
           reinterpret_cast<uintptr_t>(from) % kWordBytes;
}

void move_forward(uint8_t* to, const uint8_t* from, size_t cells) {
    if (!same_alignment(to, from)) {
        for (size_t i = 0; i < cells * 2; i += 2) copy_cell(to + i, from + i);
        return;
    }
    const Split run = split_run(to, cells);
    size_t at = 0;
    for (size_t i = 0; i < run.head; ++i, at += 2) copy_cell(to + at, from + at);
    words_forward(to + at, from + at, run.words);
    at += run.words * kWordBytes;
    for (size_t i = 0; i < run.tail; ++i, at += 2) copy_cell(to + at, from + at);
}

// The same as move_forward from the far end, for a target that overlaps the source's tail.
void move_backward(uint8_t* to, const uint8_t* from, size_t cells) {
    if (!same_alignment(to, from)) {
        for (size_t i = cells * 2; i > 0; i -= 2) copy_cell(to + i - 2, from + i - 2);
        return;
    }
    const Split run = split_run(to, cells);
    size_t at = cells * 2;
    for (size_t i = 0; i < run.tail; ++i) at -= 2, copy_cell(to + at, from + at);
    at -= run.words * kWordBytes;
    words_backward(to + at, from + at, run.words);
    for (size_t i = 0; i < run.head; ++i) at -= 2, copy_cell(to + at, from + at);
}

}  // namespace

void cells_move(uint8_t* to, const uint8_t* from, size_t cells) {
    if (to == from || cells == 0) return;
    if (to < from || to >= from + cells * 2) {
        move_forward(to, from, cells);
    } else {
        move_backward(to, from, cells);
    }
}

void cells_fill(uint8_t* to, size_t cells, uint8_t code, uint8_t attribute) {
    const uint64_t cell = static_cast<uint64_t>(code | attribute << 8);
    const uint64_t four_cells = cell * 0x0001000100010001ULL;
    const Split run = split_run(to, cells);
    for (size_t i = 0; i < run.head; ++i, to += 2) cell_store(to, code, attribute);
    for (size_t i = 0; i < run.words; ++i, to += kWordBytes) word_store(to, four_cells);
    for (size_t i = 0; i < run.tail; ++i, to += 2) cell_store(to, code, attribute);
}

void cells_read(uint8_t* to, const uint8_t* shared, size_t cells) {
    const Split run = split_run(shared, cells);
    size_t at = 0;
    for (size_t i = 0; i < run.head; ++i, at += 2) {
        const uint16_t cell = cell_load(shared + at);
        std::memcpy(to + at, &cell, 2);
    }
    for (size_t i = 0; i < run.words; ++i, at += kWordBytes) {
        const uint64_t word = word_load(shared + at);
        std::memcpy(to + at, &word, kWordBytes);
    }
    for (size_t i = 0; i < run.tail; ++i, at += 2) {
        const uint16_t cell = cell_load(shared + at);
        std::memcpy(to + at, &cell, 2);
    }
}

void cells_write(uint8_t* shared, const uint8_t* from, size_t cells) {
    const Split run = split_run(shared, cells);
    size_t at = 0;
    for (size_t i = 0; i < run.head; ++i, at += 2) {
        shared_cell(shared + at).store(plain_cell(from + at), std::memory_order_relaxed);
    }
    for (size_t i = 0; i < run.words; ++i, at += kWordBytes)
        word_store(shared + at, plain_word(from + at));
    for (size_t i = 0; i < run.tail; ++i, at += 2) {
        shared_cell(shared + at).store(plain_cell(from + at), std::memory_order_relaxed);
    }
}

bool cells_equal(const uint8_t* shared, const uint8_t* copy, size_t cells) {
    const Split run = split_run(shared, cells);
    uint64_t differences = 0;
    size_t at = 0;
    // No early exit: the loop stays branch-free and the whole page is compared at one speed.
    for (size_t i = 0; i < run.head; ++i, at += 2)
        differences |= cell_load(shared + at) ^ plain_cell(copy + at);
    differences |= words_differences(shared + at, copy + at, run.words);
    at += run.words * kWordBytes;
    for (size_t i = 0; i < run.tail; ++i, at += 2)
        differences |= cell_load(shared + at) ^ plain_cell(copy + at);
    return differences == 0;
}
