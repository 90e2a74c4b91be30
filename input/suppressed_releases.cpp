// suppressed_releases: keys whose release is swallowed because their press was taken.
#include "input/private/keyboard_state.h"

namespace {

constexpr int32_t kSuppressedCapacity = 256;

// Key handlers only (under key_handler_mutex). 0 marks a free entry; entries below
// suppressed_used have been handed out.
int32_t suppressed[kSuppressedCapacity];
int32_t suppressed_used = 0;

int32_t find_suppressed(int32_t code) {
    for (int32_t i = 0; i < suppressed_used; ++i) {
        if (suppressed[i] == code) return i;
    }
    return -1;
}

}  // namespace

// A code is entered once: a trapped key that repeats while held must not leave entries behind
// that would swallow its releases long after this one.
void suppress_release(int32_t code) {
    if (code == 0 || find_suppressed(code) >= 0) return;
    const int32_t free_entry = find_suppressed(0);
    if (free_entry >= 0) {
        suppressed[free_entry] = code;
    } else if (suppressed_used < kSuppressedCapacity) {
        suppressed[suppressed_used++] = code;
    }
}

bool take_suppressed_release(int32_t code) {
    const int32_t i = find_suppressed(code);
    if (i < 0) return false;
    suppressed[i] = 0;
    return true;
}

void suppressed_reset() {
    for (int32_t& entry : suppressed) entry = 0;
    suppressed_used = 0;
}
