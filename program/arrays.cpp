// BASIC arrays: dimensioning, erasing and checked element addresses.
#include "program/arrays.h"

#include <cstdlib>
#include <unordered_set>

#include "errors/errors.h"
#include "numbers/numbers.h"
#include "program/frame.h"
#include "strings/strings.h"

// A descriptor begins with null elements; array_dim measures the requested shape, allocates one
// block for it and fills in the descriptor last, and array_erase takes it back to null.
// array_element turns subscripts into an address inside that block and dimensions the array itself
// on first use. Errors are raised through runtime_error and seen through pending_error, so
// array_element returns a usable address even after a failure, and callers test the flag before
// they store.
int32_t option_base = 0;

namespace {

constexpr int32_t kSubscriptOutOfRange = 9;
constexpr int32_t kOutOfMemory = 7;
constexpr int32_t kDuplicateDefinition = 10;
constexpr int32_t kImplicitUpperBound = 10;
constexpr uint64_t kMaxBytes = 1u << 30;

uint32_t element_size(element_kind kind) {
    switch (kind) {
        case element_kind::single: return sizeof(float);
        case element_kind::double_: return sizeof(double);
        case element_kind::integer: return sizeof(int16_t);
        case element_kind::long_: return sizeof(int32_t);
        // A string element is a pointer to a descriptor, not the text itself.
        case element_kind::string: return sizeof(string_desc*);
    }
    return 1;
}

// Every element block handed out and not erased: the process holds them all, even when the
// storage of a descriptor is given back (tests build the program storage afresh). Never
// destroyed, so the blocks stay reachable to the end of the process.
std::unordered_set<void*>& element_blocks = *new std::unordered_set<void*>;

// A zeroed element of every kind, handed out when an array cannot be made at all.
union spare_element {
    double number;
    string_desc* text;
} spare;

// The spare is shared by all arrays and reset on each call, so a value stored through it earlier
// does not show up in a later read.
void* fallback_element(const basic_array* array) {
    if (array->kind == element_kind::string) spare.text = empty_string;
    else spare.number = 0;
    return &spare;
}

}  // namespace

basic_array* new_array(element_kind kind) {
    auto* array = static_cast<basic_array*>(program_alloc(sizeof(basic_array)));
    *array = basic_array{};
    array->kind = kind;
    return array;
}

void array_dim(basic_array* array, int32_t dimensions, const long double* lower,
               const long double* upper) {
    if (pending_error) return;
    if (array->elements) {
        runtime_error(kDuplicateDefinition);
        return;
    }
    if (dimensions < 1 || dimensions > kMaxDimensions) {
        runtime_error(kSubscriptOutOfRange);
        return;
    }
    uint64_t total = 1;
    // The bounds are collected in a copy, so a DIM that fails halfway leaves the descriptor as it
    // was.
    basic_array shape = *array;
    for (int32_t d = 0; d < dimensions; ++d) {
        const int64_t low = lower ? round_to_int64_signed(lower[d]) : option_base;
        const int64_t high = round_to_int64_signed(upper[d]);
        if (high < low || low < INT32_MIN || high > INT32_MAX) {
            runtime_error(kSubscriptOutOfRange);
            return;
        }
        // Both bounds count: 0 TO 10 gives 11 elements.
        const uint64_t count = static_cast<uint64_t>(high - low) + 1;
        total *= count;
        // count is tested first to keep the product from overflowing: total was at most 2^30
        // before this dimension, so with count within 2^30 as well it is at most 2^60, and 8 bytes
        // an element still fit in 64 bits.
        if (count > kMaxBytes || total * element_size(array->kind) > kMaxBytes) {
            runtime_error(kOutOfMemory);
            return;
        }
        shape.lower[d] = static_cast<int32_t>(low);
        shape.count[d] = static_cast<uint32_t>(count);
    }
    void* elements = std::calloc(total, element_size(array->kind));
    if (!elements) {
        runtime_error(kOutOfMemory);
        return;
    }
    element_blocks.insert(elements);
    shape.elements = elements;
    shape.dimensions = dimensions;
    shape.total = static_cast<uint32_t>(total);
    if (shape.kind == element_kind::string) {
        auto** strings = static_cast<string_desc**>(elements);
        // calloc left null pointers; each element gets a descriptor of its own, not a temporary,
        // which array_erase frees.
        for (uint64_t i = 0; i < total; ++i) strings[i] = string_new(0, false);
    }
    *array = shape;
}

void array_erase(basic_array* array) {
    if (!array->elements) return;
    if (array->kind == element_kind::string) {
        auto** strings = static_cast<string_desc**>(array->elements);
        for (uint32_t i = 0; i < array->total; ++i) string_free(strings[i]);
    }
    element_blocks.erase(array->elements);
    std::free(array->elements);
    // Null elements are what mark the array as not dimensioned; kind stays, so the next DIM makes
    // the same type.
    array->elements = nullptr;
    array->dimensions = 0;
    array->total = 0;
}

void array_redim(basic_array* array, int32_t dimensions, const long double* lower,
                 const long double* upper) {
    // Tested before erasing, because array_dim does nothing while an error is pending and the old
    // contents would be lost for no new array.
    if (pending_error) return;
    array_erase(array);
    array_dim(array, dimensions, lower, upper);
}

void* array_element(basic_array* array, int32_t count, const long double* subscripts) {
    if (!array->elements && !pending_error) {
        long double upper[kMaxDimensions];
        // A first use with two subscripts under OPTION BASE 0 makes 11 * 11 = 121 elements. More
        // than kMaxDimensions subscripts stop the fill at the end of upper, and array_dim then
        // rejects the count.
        for (int32_t d = 0; d < count && d < kMaxDimensions; ++d) upper[d] = kImplicitUpperBound;
        array_dim(array, count, nullptr, upper);
    }
    if (!array->elements) return fallback_element(array);
    if (count != array->dimensions) {
        runtime_error(kSubscriptOutOfRange);
        return array->elements;
    }
    uint64_t offset = 0;
    for (int32_t d = 0; d < count; ++d) {
        const int64_t index = round_to_int64_signed(subscripts[d]) - array->lower[d];
        // An index that does not fit 32 bits goes in as UINT32_MAX, which is beyond every possible
        // count; a plain cast would turn 2^32 into a valid 0.
        const uint32_t checked =
            index < 0 || index > UINT32_MAX
                ? array_index_check(UINT32_MAX, array->count[d])
                : array_index_check(static_cast<uint32_t>(index), array->count[d]);
        if (pending_error) return array->elements;
        // The last subscript varies fastest: with bounds 0 TO 10 twice, (2, 3) gives 2 * 11 + 3 =
        // 25.
        offset = offset * array->count[d] + checked;
    }
    return static_cast<uint8_t*>(array->elements) + offset * element_size(array->kind);
}
