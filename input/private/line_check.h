// The INPUT line check: splitting the typed line into fields and checking the field typed last.
#pragma once

#include <cstdint>
#include <string_view>

enum class TargetKind { String, Integer, Float, Unsupported };

// A decoded input_types word.
struct TargetSpec {
    TargetKind kind;
    int32_t size_bits;  // 8/16/32/64 integers; 32, 64 or 256 floats
    bool is_unsigned;
    bool keep;  // bit 24: not cleared; integers of up to 32 bits are not written
};
TargetSpec target_spec(uint32_t type);

// Bytes to store into a numeric target; size 0 stores nothing.
struct FieldValue {
    uint8_t bytes[16];
    int32_t size;
};

// Decimal and radix integers, floating point: false when the field can never become valid
// for the target (the key that made it so is refused).
bool check_integer_field(std::string_view text, const TargetSpec& spec, FieldValue* value);
bool check_float_field(std::string_view text, const TargetSpec& spec, FieldValue* value);

// Checks the line against targets 1..count and stores its last field. false: invalid.
bool check_line(std::string_view line, int32_t count, bool line_mode);
// Empties string targets (spaces for fixed-length ones) and zeroes numeric targets without
// the keep bit.
void clear_targets(int32_t count);
