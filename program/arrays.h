// BASIC arrays of up to 8 dimensions, numeric or string. An array that is used before any DIM
// gets the implicit bounds (OPTION BASE to 10) in as many dimensions as its first use has.
// Program thread only.
#pragma once

#include <cstdint>
#include <initializer_list>

struct string_desc;

inline constexpr int32_t kMaxDimensions = 8;

enum class element_kind : int32_t { single, double_, integer, long_, string };

struct basic_array {
    void* elements;  // null while not dimensioned
    element_kind kind;
    int32_t dimensions;
    int32_t lower[kMaxDimensions];
    uint32_t count[kMaxDimensions];
    uint32_t total;
};

// OPTION BASE: the lower bound of DIM without TO and of implicit arrays (0 or 1).
extern int32_t option_base;

// A variable's array descriptor, made once on the routine's first entry; not yet dimensioned.
basic_array* new_array(element_kind kind);
// DIM: error 10 when the array is already dimensioned, 9 for bounds the wrong way round, 7 when
// it would not fit in memory. `lower` may be null (OPTION BASE for every dimension).
void array_dim(basic_array* array, int32_t dimensions, const long double* lower,
               const long double* upper);
// REDIM: ERASE then DIM.
void array_redim(basic_array* array, int32_t dimensions, const long double* lower,
                 const long double* upper);
// ERASE: frees the elements; the next use dimensions the array again.
void array_erase(basic_array* array);
// Element address after a bounds check of every subscript (error 9: element 0 is returned).
void* array_element(basic_array* array, int32_t count, const long double* subscripts);

template <class T>
T& array_ref(basic_array* array, std::initializer_list<long double> subscripts) {
    return *static_cast<T*>(
        array_element(array, static_cast<int32_t>(subscripts.size()), subscripts.begin()));
}
