// BASIC strings: descriptors, the string stores, temporaries and the string functions.
#pragma once

#include <cstdint>

// The runtime string. Handed around by pointer; characters carry no terminator.
struct string_desc {
    uint8_t* chars;                  // first character; meaningless when len is 0
    int32_t len;                     // number of characters
    uint8_t in_cmem;                 // characters live in the conventional-memory string area
    uint8_t* cmem_descriptor;        // its 4-byte descriptor inside low_memory, or null
    uint16_t cmem_descriptor_offset; // offset of that descriptor within the segment
    int32_t home_index;              // position in its home list
    uint8_t is_temp;                 // a temporary
    int32_t temp_index;              // position in the temporary list, 0 = not listed
    uint8_t is_fixed;                // fixed-length: chars belong to a variable or record
    uint8_t is_readonly;             // chars belong to someone else (literals)
    void* field_link;                // FIELD link to a file record buffer, or null
};

// Stores and descriptors (program thread only, after start-up).
void strings_init();                 // creates the stores, empty_string and space_string
extern string_desc* empty_string;    // permanent, length 0
extern string_desc* space_string;    // permanent, one space
extern int32_t temp_top;             // fill mark of the temporary list; saved as a statement mark

string_desc* string_new(int32_t length, bool temporary);
string_desc* string_from_text(const char* text);
string_desc* string_from_bytes(const void* bytes, int32_t length);
string_desc* string_from_fixed(void* storage, int32_t length, bool temporary);
string_desc* string_new_cmem(int32_t length, bool temporary);
string_desc* string_make_temp(string_desc* s);
string_desc* string_assign(string_desc* destination, string_desc* source);
void string_free(string_desc* s);
int32_t string_release_temps(int32_t mark, int32_t value);

void* program_alloc(uint32_t size);  // 8-byte aligned variable storage, never freed
void program_alloc_reset(void* mark);

// String functions (BASIC truth values: -1 true, 0 false).
string_desc* string_concat(string_desc* a, string_desc* b);
int32_t string_equal(string_desc* a, string_desc* b);
int32_t string_not_equal(string_desc* a, string_desc* b);
int32_t string_less(string_desc* a, string_desc* b);
int32_t string_greater(string_desc* a, string_desc* b);
int32_t string_less_equal(string_desc* a, string_desc* b);
int32_t string_greater_equal(string_desc* a, string_desc* b);
int32_t string_compare(string_desc* a, string_desc* b);
int32_t string_compare_nocase(string_desc* a, string_desc* b);
string_desc* string_left(string_desc* s, int32_t n);
string_desc* string_right(string_desc* s, int32_t n);
string_desc* string_mid(string_desc* s, int32_t start, int32_t n, bool count_given);
void string_mid_assign(string_desc* dest, int32_t start, int32_t n, string_desc* src, bool count_given);
int32_t string_instr(int32_t start, string_desc* s, string_desc* find, bool start_given);
string_desc* string_ucase(string_desc* s);
string_desc* string_lcase(string_desc* s);
string_desc* string_ltrim(string_desc* s);
string_desc* string_rtrim(string_desc* s);
string_desc* string_chr(int32_t code);
int32_t string_asc(string_desc* s);
int32_t string_asc_at(string_desc* s, int32_t position);
int32_t string_len(string_desc* s);
string_desc* string_space(int32_t n);
string_desc* string_fill(int32_t n, uint8_t code);
void string_lset(string_desc* d, string_desc* s);
void string_rset(string_desc* d, string_desc* s);
