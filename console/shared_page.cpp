// Block operations on text cells that the frame producer may be reading.
#include "console/shared_page.h"

#include <cstring>

namespace {

uint16_t plain_cell(const uint8_t* cell) {
    uint16_t value;
    std::memcpy(&value, cell, 2);
    return value;
}

}  // namespace

void cells_move(uint8_t* to, const uint8_t* from, size_t cells) {
    if (to == from || cells == 0) return;
    const size_t bytes = cells * 2;
    if (to < from || to >= from + bytes) {
        for (size_t i = 0; i < bytes; i += 2) {
            shared_cell(to + i).store(cell_load(from + i), std::memory_order_relaxed);
        }
        return;
    }
    for (size_t i = bytes; i > 0; i -= 2) {
        shared_cell(to + i - 2).store(cell_load(from + i - 2), std::memory_order_relaxed);
    }
}

void cells_fill(uint8_t* to, size_t cells, uint8_t code, uint8_t attribute) {
    for (size_t i = 0; i < cells; ++i) cell_store(to + i * 2, code, attribute);
}

void cells_read(uint8_t* to, const uint8_t* shared, size_t cells) {
    for (size_t i = 0; i < cells * 2; i += 2) {
        const uint16_t cell = cell_load(shared + i);
        std::memcpy(to + i, &cell, 2);
    }
}

void cells_write(uint8_t* shared, const uint8_t* from, size_t cells) {
    for (size_t i = 0; i < cells * 2; i += 2) {
        shared_cell(shared + i).store(plain_cell(from + i), std::memory_order_relaxed);
    }
}

bool cells_equal(const uint8_t* shared, const uint8_t* copy, size_t cells) {
    uint16_t differences = 0;
    // No early exit: the loop stays branch-free and the whole page is compared at one speed.
    for (size_t i = 0; i < cells * 2; i += 2) differences |= cell_load(shared + i) ^ plain_cell(copy + i);
    return differences == 0;
}
