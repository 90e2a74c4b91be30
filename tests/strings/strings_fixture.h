// Shared set-up of the strings tests: fresh stores, no error, message boxes printed to stderr.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "errors/errors.h"
#include "strings/private/stores.h"
#include "strings/private/test_hooks.h"
#include "strings/strings.h"

// Critical errors show their caption here, where death tests read it.
inline MessageBoxAnswer print_box(const char* text, const char* caption, MessageBoxType) {
    std::fprintf(stderr, "[%s] %s\n", caption, text);
    return MessageBoxAnswer::Ok;
}

inline void reset_strings(const StoreCapacities& capacities = StoreCapacities{}) {
    errors_reset_for_tests();
    set_message_box_handler(print_box);
    strings_set_allocation_limit_for_tests(0);
    strings_init_with_capacities(capacities);
}

inline std::string text(const string_desc* s) {
    return s->len == 0 ? std::string()
                       : std::string(reinterpret_cast<const char*>(s->chars), size_t(s->len));
}

// A read-only view of bytes that outlive the test (literals).
inline string_desc* literal(std::string_view bytes) {
    return string_from_bytes(bytes.data(), int32_t(bytes.size()));
}

// A writable temporary with its own copy of the bytes.
inline string_desc* temporary(std::string_view bytes) {
    string_desc* s = string_new(int32_t(bytes.size()), true);
    if (!bytes.empty()) std::memcpy(s->chars, bytes.data(), bytes.size());
    return s;
}

// A permanent string-space variable holding the bytes.
inline string_desc* variable(std::string_view bytes) {
    string_desc* v = string_new(0, false);
    string_assign(v, temporary(bytes));
    return v;
}

// The descriptor most recently returned to the pool, or null.
inline const string_desc* last_released_descriptor() {
    const DescriptorPool& pool = descriptor_pool;
    return pool.free_count > 0 ? pool.free_stack[pool.free_count - 1] : nullptr;
}

class StringsTest : public ::testing::Test {
  protected:
    void SetUp() override { reset_strings(); }
    void TearDown() override { errors_reset_for_tests(); }
};
