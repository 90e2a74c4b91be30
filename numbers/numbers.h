// Numbers: number-to-text and text-to-number conversion, rounding, RND, RANDOMIZE, TIMER, waits.
#pragma once

#include <cstdint>

struct string_desc;

// Modes of randomize_seed; any other value asks the user for the seed.
constexpr int32_t kRandomizeSeedGiven = 1;  // RANDOMIZE seed: keeps the state's low byte
constexpr int32_t kRandomizeRestart = 3;    // restarting form: low byte from rnd_start_seed

// The generator and the rate limiter's cadence; program thread only.
constexpr uint32_t kRndStartState = 327680;  // 0x50000, the state before any RANDOMIZE
extern uint32_t rnd_state;                   // 24-bit state of RND, kRndStartState at start
extern uint32_t rnd_start_seed;              // starting state; its low byte restarts (mode 3)
extern double limit_last;                    // clock_ms of the last paced moment, 0 = never

// STR$ and the text PRINT shows before its trailing space; each returns a new temporary.
string_desc* text_of_int8(int8_t value);           // "% i": _5, -5
string_desc* text_of_uint8(uint8_t value);         // " %u": _255
string_desc* text_of_int16(int16_t value);         // INTEGER, "% i"
string_desc* text_of_uint16(uint16_t value);       // " %u"
string_desc* text_of_int32(int32_t value);         // LONG, "% i"
string_desc* text_of_uint32(uint32_t value);       // " %u"
string_desc* text_of_int64(int64_t value);         // "% lli"
string_desc* text_of_uint64(uint64_t value);       // " %llu"
string_desc* text_of_single(float value);          // SINGLE: 7 digits, E exponent (_1E+20)
string_desc* text_of_double(double value);         // DOUBLE: 16 digits, D exponent (_1D+16)
string_desc* text_of_extended(long double value);  // rounded to double, then as a DOUBLE

// Rounding, to nearest with ties to even; out-of-range values give the most negative integer.
int64_t round_to_int64(long double x);         // values above 2^63 - 1 give their unsigned pattern
int64_t round_to_int64_signed(long double x);  // no special case for large values
int32_t round_single_to_int32(float x);        // SINGLE to a 32-bit integer
int32_t round_double_to_int32(double x);       // DOUBLE to a 32-bit integer

// VAL: the number at the start of s; error 6 for an over-long &H, &O or &B number.
long double text_to_number(string_desc* s);

// READ and INPUT # of numbers. The type word names the target: bits 0-8 its size in bits, bit
// 28 unsigned, bit 29 floating point. READ takes one item of the DATA text at *position and
// advances it (restoring it after errors 2 and 6); INPUT # reads one item from file number n.
constexpr uint32_t kTargetUnsigned = 1u << 28;
constexpr uint32_t kTargetFloat = 1u << 29;
long double read_number(const uint8_t* data, int64_t* position, int64_t length, uint32_t type);
int64_t read_int64(const uint8_t* data, int64_t* position, int64_t length);
uint64_t read_uint64(const uint8_t* data, int64_t* position, int64_t length);
long double file_input_number(int32_t number, uint32_t type);
int64_t file_input_int64(int32_t number);
uint64_t file_input_uint64(int32_t number);

// RND and RANDOMIZE with the classic 24-bit generator.
float rnd_next(float x, bool given);             // RND(x): next, repeat (x = 0), reseed (x < 0)
void randomize_seed(double seed, int32_t mode);  // RANDOMIZE in its three forms
void ask_random_seed();                          // RANDOMIZE alone: prompts and reads the seed

// TIMER and the timed waits; error 5 for arguments out of range.
double timer_value(double accuracy, bool given);  // TIMER, TIMER(accuracy): seconds after midnight
void delay_seconds(double seconds);               // waits; keys, Pause and shutdown wake it
void limit_rate(double rate);                     // holds the calling loop at rate passes a second

// PRINT USING: one value formatted into the format from `position` (0 for a statement's first
// value) and appended to `destination`; each returns the position for the next value, 0 after
// the end of the format or after an error (5: no field or an infinite/NaN value, 13: a number
// in a string field or the reverse). Program thread only.
int32_t print_using_int64(string_desc* format, int64_t value, int32_t position,
                          string_desc* destination);
int32_t print_using_uint64(string_desc* format, uint64_t value, int32_t position,
                           string_desc* destination);
int32_t print_using_single(string_desc* format, float value, int32_t position,
                           string_desc* destination);
int32_t print_using_double(string_desc* format, double value, int32_t position,
                           string_desc* destination);
int32_t print_using_extended(string_desc* format, long double value, int32_t position,
                             string_desc* destination);
int32_t print_using_string(string_desc* format, int32_t position, string_desc* destination,
                           string_desc* value);

// Puts the generator and the limiter back to their start values. Tests only.
void numbers_reset_for_tests();
