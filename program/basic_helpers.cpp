// The small statement helpers of translated code: ON's choice, SWAP of strings, PEEK, POKE,
// BEEP and FRE.
#include "program/basic.h"

#include <cstring>

namespace {
// The numeric helpers convert their arguments with to_int32 first and then test pending_error, so
// neither a failed conversion nor an earlier error reaches an index or a store. Values that
// convert but lie out of range raise error 5.
constexpr int32_t kIllegalFunctionCall = 5;
constexpr long double kFreeBytes = 60000;  // what a program asking FRE is told
}  // namespace

int32_t on_choice(long double value, int32_t count) {
    const int32_t n = to_int32(value);
    if (pending_error) return 0;
    if (n < 0 || n > 255) {
        runtime_error(kIllegalFunctionCall);
        return 0;
    }
    return n <= count ? n : 0;
}

void swap_values(string_desc* a, string_desc* b) {
    if (pending_error) return;
    // The pointers are passed by value, so exchanging them would change nothing for the caller;
    // the contents move through a temporary.
    string_desc* held = string_new(0, true);
    string_assign(held, a);
    string_assign(a, b);
    string_assign(b, held);
}

int32_t basic_peek(long double address) {
    const int32_t at = to_int32(address);
    if (pending_error) return 0;
    if (at < 0 || static_cast<size_t>(at) >= kLowMemorySize) {
        runtime_error(kIllegalFunctionCall);
        return 0;
    }
    return low_memory[at];
}

void basic_poke(long double address, long double value) {
    const int32_t at = to_int32(address), byte = to_int32(value);
    if (pending_error) return;
    if (at < 0 || static_cast<size_t>(at) >= kLowMemorySize || byte < 0 || byte > 255) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    low_memory[at] = static_cast<uint8_t>(byte);
}

void basic_beep() {
    if (!pending_error) print_text(string_chr(7), 0);
}

long double basic_fre() { return kFreeBytes; }

string_desc* string_result(string_desc* value) {
    // Any other value may be a StringParameter's copy, which is freed when the function returns,
    // so its characters are copied into a new temporary.
    if (value->is_temp) return value;
    string_desc* copy = string_new(value->len, true);
    if (!copy) return empty_string;
    if (value->len > 0) std::memcpy(copy->chars, value->chars, static_cast<size_t>(value->len));
    return copy;
}
