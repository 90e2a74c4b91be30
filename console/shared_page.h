// Page state that the frame producer reads while the program thread writes it: the cursor
// fields of an image and the cells of a text page, accessed only through relaxed atomics.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// One field of an image that the program thread writes and the producer reads without a lock.
// Every access is a relaxed atomic one: on x86-64 a plain load or store, but the unlocked read
// is well defined. The producer may still see a new row with an old column; the next frame
// corrects such a torn picture.
template <typename T>
struct SharedField {
    mutable T value;

    SharedField() = default;
    explicit SharedField(T v) : value(v) {}
    // Copies read and write atomically too (the INPUT editor copies a cursor between pages).
    SharedField(const SharedField& other) : value(T(other)) {}
    SharedField& operator=(const SharedField& other) { return *this = T(other); }

    operator T() const { return std::atomic_ref<T>(value).load(std::memory_order_relaxed); }
    SharedField& operator=(T v) {
        std::atomic_ref<T>(value).store(v, std::memory_order_relaxed);
        return *this;
    }
    // One writer (the program thread), so a load and a store make the change.
    SharedField& operator+=(int step) { return *this = static_cast<T>(T(*this) + step); }
    SharedField& operator-=(int step) { return *this = static_cast<T>(T(*this) - step); }
    SharedField& operator++() { return *this += 1; }
    SharedField& operator--() { return *this -= 1; }
};

// A text cell as one 16-bit word: the character in the low byte, the attribute in the high.
// Pages start on an even address (low_memory and malloc both align), so every cell is one
// naturally aligned word, and a cell is always written and read whole.
inline std::atomic_ref<uint16_t> shared_cell(const uint8_t* cell) {
    return std::atomic_ref<uint16_t>(*reinterpret_cast<uint16_t*>(const_cast<uint8_t*>(cell)));
}

inline uint16_t cell_load(const uint8_t* cell) {
    return shared_cell(cell).load(std::memory_order_relaxed);
}
inline void cell_store(uint8_t* cell, uint8_t code, uint8_t attribute) {
    shared_cell(cell).store(static_cast<uint16_t>(code | attribute << 8), std::memory_order_relaxed);
}
inline uint8_t cell_code(uint16_t cell) { return static_cast<uint8_t>(cell); }
inline uint8_t cell_attribute(uint16_t cell) { return static_cast<uint8_t>(cell >> 8); }

// Block operations on cells, with memmove's and memcmp's meaning.
void cells_move(uint8_t* to, const uint8_t* from, size_t cells);
void cells_fill(uint8_t* to, size_t cells, uint8_t code, uint8_t attribute);
// Copies shared cells into private memory (or back): the private side is plain memory.
void cells_read(uint8_t* to, const uint8_t* shared, size_t cells);
void cells_write(uint8_t* shared, const uint8_t* from, size_t cells);
// True when the shared cells equal a private copy.
bool cells_equal(const uint8_t* shared, const uint8_t* copy, size_t cells);
