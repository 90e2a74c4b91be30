// BASIC strings: descriptors, the string stores, temporaries and the string functions.
#pragma once

#include <cstdint>

// The runtime string. Handed around by pointer; characters carry no terminator.
struct string_desc {
    uint8_t* chars;                   // first character; meaningless when len is 0
    int32_t len;                      // number of characters
    uint8_t in_cmem;                  // characters live in the conventional-memory string area
    uint8_t* cmem_descriptor;         // its 4-byte descriptor inside low_memory, or null
    uint16_t cmem_descriptor_offset;  // offset of that descriptor within the segment
    int32_t home_index;               // position in its home list
    uint8_t is_temp;                  // a temporary
    int32_t temp_index;               // position in the temporary list, 0 = not listed
    uint8_t is_fixed;                 // fixed-length: chars belong to a variable or record
    uint8_t is_readonly;              // chars belong to someone else (literals)
    void* field_link;                 // FIELD link to a file record buffer, or null
};

// Stores and descriptors. Program thread only, after start-up (which runs strings_init on the
// main thread before the program thread starts). No pointer to characters survives an operation
// that may allocate: compaction moves them.
void strings_init();               // creates every store afresh, empty_string and space_string
extern string_desc* empty_string;  // permanent, length 0, in conventional memory
extern string_desc* space_string;  // permanent, one space, in conventional memory
extern int32_t temp_top;           // fill mark of the temporary list; saved as a statement mark

string_desc* string_new(int32_t length, bool temporary);            // own characters, uninitialised
string_desc* string_from_text(const char* text);                    // read-only temporary view
string_desc* string_from_bytes(const void* bytes, int32_t length);  // read-only temporary view
string_desc* string_from_fixed(void* storage, int32_t length, bool temporary);  // fixed-length view
string_desc* string_new_cmem(int32_t length, bool temporary);  // in conventional memory
string_desc* string_make_temp(string_desc* s);                 // registers s as temporary
string_desc* string_assign(string_desc* destination, string_desc* source);  // takes over or copies
void string_free(string_desc* s);                           // end of a descriptor's life
int32_t string_release_temps(int32_t mark, int32_t value);  // after each statement

void* program_alloc(uint32_t size);    // 8-byte aligned variable storage, never freed
void program_alloc_reset(void* mark);  // returns the storage above a mark

// String functions. Those that make a new result consume (free) their temporary arguments;
// comparisons, INSTR, ASC, LEN and the statements never do. Truth values: -1 true, 0 false.
string_desc* string_concat(string_desc* a, string_desc* b);     // a + b
int32_t string_equal(string_desc* a, string_desc* b);           // a = b
int32_t string_not_equal(string_desc* a, string_desc* b);       // a <> b
int32_t string_less(string_desc* a, string_desc* b);            // a < b
int32_t string_greater(string_desc* a, string_desc* b);         // a > b
int32_t string_less_equal(string_desc* a, string_desc* b);      // a <= b
int32_t string_greater_equal(string_desc* a, string_desc* b);   // a >= b
int32_t string_compare(string_desc* a, string_desc* b);         // -1, 0 or 1
int32_t string_compare_nocase(string_desc* a, string_desc* b);  // the same, A-Z folded
string_desc* string_left(string_desc* s, int32_t n);            // LEFT$
string_desc* string_right(string_desc* s, int32_t n);           // RIGHT$
string_desc* string_mid(string_desc* s, int32_t start, int32_t n, bool count_given);  // MID$
void string_mid_assign(string_desc* dest, int32_t start, int32_t n, string_desc* src,
                       bool count_given);  // MID$ statement
int32_t string_instr(int32_t start, string_desc* s, string_desc* find, bool start_given);  // INSTR
string_desc* string_ucase(string_desc* s);                                                 // UCASE$
string_desc* string_lcase(string_desc* s);                                                 // LCASE$
string_desc* string_ltrim(string_desc* s);                                                 // LTRIM$
string_desc* string_rtrim(string_desc* s);                                                 // RTRIM$
string_desc* string_chr(int32_t code);                    // CHR$ (error 5 outside 0-255)
int32_t string_asc(string_desc* s);                       // ASC(s) (error 5 when empty)
int32_t string_asc_at(string_desc* s, int32_t position);  // ASC(s, position)
int32_t string_len(string_desc* s);                       // LEN
string_desc* string_space(int32_t n);                     // SPACE$
string_desc* string_fill(int32_t n, uint8_t code);        // STRING$
void string_lset(string_desc* d, string_desc* s);         // LSET
void string_rset(string_desc* d, string_desc* s);         // RSET

// Packing (MKI$, MKL$, MKS$, MKD$ and relatives): a temporary holding the value's bytes,
// little-endian. Unpacking (CVI, CVL, CVS, CVD and relatives) reads them back from the first
// bytes of a string; a string too short raises error 5 and gives 0. Neither consumes its argument.
string_desc* string_pack_int8(int8_t value);
string_desc* string_pack_uint8(uint8_t value);
string_desc* string_pack_int16(int16_t value);  // MKI$
string_desc* string_pack_uint16(uint16_t value);
string_desc* string_pack_int32(int32_t value);  // MKL$
string_desc* string_pack_uint32(uint32_t value);
string_desc* string_pack_int64(int64_t value);
string_desc* string_pack_uint64(uint64_t value);
string_desc* string_pack_single(float value);          // MKS$
string_desc* string_pack_double(double value);         // MKD$
string_desc* string_pack_extended(long double value);  // 32 bytes: the 10-byte value, then zeros
string_desc* string_pack_bits(uint64_t value, int32_t bits);  // (bits + 7) / 8 bytes, 1 to 64 bits
int8_t string_unpack_int8(string_desc* s);
uint8_t string_unpack_uint8(string_desc* s);
int16_t string_unpack_int16(string_desc* s);  // CVI
uint16_t string_unpack_uint16(string_desc* s);
int32_t string_unpack_int32(string_desc* s);  // CVL
uint32_t string_unpack_uint32(string_desc* s);
int64_t string_unpack_int64(string_desc* s);
uint64_t string_unpack_uint64(string_desc* s);
float string_unpack_single(string_desc* s);                // CVS
double string_unpack_double(string_desc* s);               // CVD
long double string_unpack_extended(string_desc* s);        // needs all 32 bytes
int64_t string_unpack_bits(string_desc* s, int32_t bits);  // bit bits-1 is the sign
uint64_t string_unpack_ubits(string_desc* s, int32_t bits);

// Microsoft Binary Format. The converters return false for a value the other format cannot
// hold; the string forms then raise error 5 and give an empty temporary or 0.
bool single_to_mbf(float value, uint8_t mbf[4]);
bool mbf_to_single(const uint8_t mbf[4], float* value);
bool double_to_mbf(double value, uint8_t mbf[8]);
bool mbf_to_double(const uint8_t mbf[8], double* value);
string_desc* string_pack_single_mbf(float value);   // MKSMBF$
string_desc* string_pack_double_mbf(double value);  // MKDMBF$
float string_unpack_single_mbf(string_desc* s);     // CVSMBF
double string_unpack_double_mbf(string_desc* s);    // CVDMBF

// FIELD links belong to the file subsystem, which installs these when it sets one up: detach
// runs when a linked string is freed, store after LSET or RSET wrote into a linked string.
struct FieldLinkHandlers {
    void (*detach)(string_desc* s);
    void (*store)(string_desc* s);
};
void set_field_link_handlers(FieldLinkHandlers handlers);
