// INPUT and LINE INPUT: the line editor that checks every key against the statement's targets.
// Program thread only.
#pragma once

#include <cstdint>
#include <string_view>

struct string_desc;

inline constexpr int32_t kMaxInputTargets = 256;
inline constexpr int32_t kMaxInputLength = 255;  // characters of one typed line

// Bits of an input_types word.
inline constexpr uint32_t kInputString = 1u << 30;
inline constexpr uint32_t kInputFloat = 1u << 29;
inline constexpr uint32_t kInputUnsigned = 1u << 28;
inline constexpr uint32_t kInputKeep = 1u << 24;  // not cleared; integers <= 32 bits not written
inline constexpr uint32_t kInputWholeLine = 1u << 9;  // with kInputString on target 1: LINE INPUT
inline constexpr uint32_t kInputSizeBits = 0x1FF;     // 8/16/32/64 integers; 32, 64, 256 floats
inline constexpr uint32_t kInputLineModeType = 0xFFFFFE00u;

// Filled by the translated program before each call, indexed from 1: a string_desc* for a
// string target, the variable's storage for a number.
extern void* input_targets[kMaxInputTargets + 1];
extern uint32_t input_types[kMaxInputTargets + 1];

// INPUT: reads one line into targets 1..count; newline 1 ends the output line after Enter.
// The prompt is printed by the caller. Returns at once when exit_in_progress is set.
void input_line(int32_t count, int32_t newline);

// 0 when text is no radix literal, 1 a (partial) &H literal, 2 a (partial) &O literal; value
// gets the digits so far as an unsigned 64-bit number (0 when the result is 0).
int32_t check_radix_literal(std::string_view text, uint64_t* value);

// Tests type keys through this seam: it returns the next read like read_key (a temporary).
// nullptr restores read_key: between keys INPUT then sleeps until a key or the shutdown wakes
// it (polling every 10 ms only for the blinking cursor of some graphics screens).
using InputKeySource = string_desc* (*)();
void set_input_key_source(InputKeySource source);
