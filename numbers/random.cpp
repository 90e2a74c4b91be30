// RND and RANDOMIZE: the classic 24-bit linear congruential generator.
#include <cstring>

#include "errors/errors.h"
#include "numbers/numbers.h"

namespace {

// The generator of DOS-era BASIC: state × 0xFD43FD + 0xC39EC3, modulo 2^24.
constexpr uint32_t kMultiplier = 16598013;
constexpr uint32_t kIncrement = 12820163;
constexpr uint32_t kStateMask = 0xFFFFFF;
constexpr float kStatesPerUnit = 16777216.0f;

// The upper word of the seed's bit pattern with its two halves combined: 16 bits.
uint32_t fold_seed(double seed) {
    uint64_t bits;
    std::memcpy(&bits, &seed, sizeof bits);
    uint32_t high = static_cast<uint32_t>(bits >> 32);
    return (high ^ (high >> 16)) & 0xFFFF;
}

}  // namespace

uint32_t rnd_state = kRndStartState;
uint32_t rnd_start_seed = kRndStartState;

// RND, RND(x): x = 0 repeats the last number, x < 0 restarts the sequence at a point taken
// from x's bits, anything else (NaN too) gives the next number.
float rnd_next(float x, bool given) {
    if (pending_error) return 0;
    if (!given) x = 1;
    if (x != 0) {
        if (x < 0) {
            uint32_t bits;
            std::memcpy(&bits, &x, sizeof bits);
            rnd_state = (bits & kStateMask) + (bits >> 24);
        }
        rnd_state = (rnd_state * kMultiplier + kIncrement) & kStateMask;
    }
    return static_cast<float>(rnd_state) / kStatesPerUnit;
}

// RANDOMIZE seed (mode 1), its restarting form (mode 3), or RANDOMIZE alone (any other mode).
void randomize_seed(double seed, int32_t mode) {
    if (pending_error) return;
    if (mode == kRandomizeSeedGiven) {
        rnd_state = (fold_seed(seed) << 8) | (rnd_state & 0xFF);
    } else if (mode == kRandomizeRestart) {
        rnd_state = (fold_seed(seed) << 8) | (rnd_start_seed & 0xFF);
    } else {
        ask_random_seed();
    }
}
