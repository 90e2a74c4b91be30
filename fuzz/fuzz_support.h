// Shared pieces of the fuzz targets: reading choices from the fuzzer's bytes, a fresh runtime,
// and a failure that libFuzzer reports as a crash with its input saved.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/fonts.h"
#include "errors/errors.h"
#include "host/control.h"
#include "host/low_memory.h"
#include "input/keyboard.h"
#include "strings/private/test_hooks.h"
#include "strings/strings.h"
#include "console/console.h"

// Consumes the fuzzer's bytes front to back; an exhausted input reads as zeros.
class FuzzBytes {
  public:
    FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // A small signed number, mostly near the edges that matter (-2 .. 253).
    int32_t small() { return static_cast<int32_t>(byte()) - 2; }
    int32_t wide() { return static_cast<int16_t>(byte() | byte() << 8); }
    std::string text(size_t most) {
        std::string s;
        const size_t n = byte() % (most + 1);
        for (size_t i = 0; i < n && !empty(); ++i) s += static_cast<char>(byte());
        return s;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The runtime afresh for one input, as tests start it, but with small string stores that grow
// on demand: fresh megabyte-sized stores for every input would cost more than the input.
inline void fuzz_reset_runtime() {
    StoreCapacities small;
    small.string_space_bytes = 65536;
    small.home_list_slots = 1024;
    small.temp_list_slots = 1024;
    small.descriptor_block_records = 1024;
    small.free_stack_entries = 1024;
    small.program_block_bytes = 65536;
    errors_reset_for_tests();
    control_reset_for_tests();
    low_memory_clear();
    strings_init_with_capacities(small);
    fonts_and_palettes_init();
    keyboard_init();
    console_init();
}

// A model mismatch or a broken invariant: print why and abort, so libFuzzer keeps the input.
#define FUZZ_CHECK(condition, ...)                                                  \
    do {                                                                            \
        if (!(condition)) {                                                         \
            std::fprintf(stderr, "check failed: %s: ", #condition);                 \
            std::fprintf(stderr, __VA_ARGS__);                                      \
            std::fprintf(stderr, "\n");                                             \
            std::abort();                                                           \
        }                                                                           \
    } while (0)

inline std::string text_of(const string_desc* s) {
    return std::string(reinterpret_cast<const char*>(s->chars), static_cast<size_t>(s->len));
}
