// The INPUT line check: fields split at commas and quotes, the last field stored in its target.
#include "input/private/line_check.h"

#include <cstring>
#include <string>

#include "input/input.h"
#include "strings/strings.h"

void* input_targets[kMaxInputTargets + 1];
uint32_t input_types[kMaxInputTargets + 1];

namespace {

bool integer_size(int32_t bits) { return bits == 8 || bits == 16 || bits == 32 || bits == 64; }
bool float_size(int32_t bits) { return bits == 32 || bits == 64 || bits == 256; }

// Bytes a numeric target occupies: the extended float is a long double here, not 32 bytes.
size_t target_bytes(const TargetSpec& spec) {
    if (spec.kind == TargetKind::Float && spec.size_bits == 256) return sizeof(long double);
    return static_cast<size_t>(spec.size_bits / 8);
}

bool store_string(string_desc* target, const std::string& text) {
    if (!target) return true;
    const auto length = static_cast<int32_t>(text.size());
    if (target->is_fixed && length > target->len) return false;
    string_assign(target, string_from_bytes(text.data(), length));
    return true;
}

bool store_number(void* target, const std::string& text, const TargetSpec& spec) {
    FieldValue value{};
    const bool valid = spec.kind == TargetKind::Integer ? check_integer_field(text, spec, &value)
                                                        : check_float_field(text, spec, &value);
    if (valid && target && value.size > 0) std::memcpy(target, value.bytes, value.size);
    return valid;
}

bool store_field(int32_t number, const std::string& text) {
    const TargetSpec spec = target_spec(input_types[number]);
    void* target = input_targets[number];
    switch (spec.kind) {
        case TargetKind::String:
            return store_string(static_cast<string_desc*>(target), text);
        case TargetKind::Integer:
        case TargetKind::Float:
            return store_number(target, text, spec);
        case TargetKind::Unsupported:
            break;
    }
    return text.empty();
}

// The last field of a line: its number (1-based) and its text without quotes.
struct LastField {
    bool valid;
    int32_t number;
    std::string text;
};

// A comma outside quotes starts the next field; a quote at a field's start opens a quoted
// field whose closing quote must be followed by a comma or nothing. Line mode has neither.
LastField split_last_field(std::string_view line, int32_t count, bool line_mode) {
    if (line_mode) return {true, 1, std::string(line)};
    LastField field{true, 1, {}};
    enum class State { Start, Plain, Quoted, Closed } state = State::Start;
    for (char c : line) {
        if (state == State::Quoted) {
            if (c == '"') {
                state = State::Closed;
            } else {
                field.text += c;
            }
        } else if (c == ',') {
            if (++field.number > count) return {false, 0, {}};
            field.text.clear();
            state = State::Start;
        } else if (state == State::Closed) {
            return {false, 0, {}};
        } else if (c == '"' && state == State::Start) {
            state = State::Quoted;
        } else {
            field.text += c;
            state = State::Plain;
        }
    }
    return field;
}

}  // namespace

TargetSpec target_spec(uint32_t type) {
    if (type & kInputString) return {TargetKind::String, 0, false, false};
    const auto bits = static_cast<int32_t>(type & kInputSizeBits);
    const bool is_float = (type & kInputFloat) != 0;
    TargetKind kind = TargetKind::Unsupported;
    if (is_float && float_size(bits)) kind = TargetKind::Float;
    if (!is_float && integer_size(bits)) kind = TargetKind::Integer;
    return {kind, bits, (type & kInputUnsigned) != 0, (type & kInputKeep) != 0};
}

bool check_line(std::string_view line, int32_t count, bool line_mode) {
    const LastField last = split_last_field(line, count, line_mode);
    return last.valid && store_field(last.number, last.text);
}

void clear_targets(int32_t count) {
    for (int32_t i = 1; i <= count; ++i) {
        const TargetSpec spec = target_spec(input_types[i]);
        void* target = input_targets[i];
        if (!target) continue;
        if (spec.kind == TargetKind::String) {
            string_assign(static_cast<string_desc*>(target), empty_string);
        } else if (spec.kind != TargetKind::Unsupported && !spec.keep) {
            std::memset(target, 0, target_bytes(spec));
        }
    }
}
