// RND and RANDOMIZE: the classic generator's sequence, repeats, reseeding and the seed forms.
#include <limits>
#include <utility>

#include "numbers_fixture.h"

namespace {

using RandomTest = NumbersTest;

// Checks the random number functions through both the number they return and the global state they
// leave behind. The state stays below 2^24 and the returned number is the state divided by 2^24,
// so one expected state gives both results. A float holds such states exactly, which is why the
// comparisons can be exact. Calls build on the state left by the call before, so their order
// within a test matters.
constexpr float kUnit = 16777216.0f;

TEST_F(RandomTest, SequenceFromTheStartStateIsFixed) {
    const uint32_t states[] = {11837123, 8949370, 9722709, 4858052, 5065847};
    // With false as second argument the 0 is ignored and the next number is drawn; with true, 0
    // would repeat the current one.
    EXPECT_FLOAT_EQ(rnd_next(0, false), 0.7055475f);
    EXPECT_EQ(rnd_state, states[0]);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(rnd_next(1, true), static_cast<float>(states[i]) / kUnit) << "number " << i + 1;
        EXPECT_EQ(rnd_state, states[i]) << "number " << i + 1;
    }
}

struct RndCase {
    const char* name;
    float x;
    uint32_t state_after;
};

TEST_F(RandomTest, ArgumentChoosesRepeatReseedOrNext) {
    const RndCase cases[] = {
        {"RND(0) repeats the start state", 0.0f, 327680},
        {"RND(-0) repeats too", -0.0f, 327680},
        {"RND(5) is the next number", 5.0f, 11837123},
        {"RND(NaN) counts as non-zero", std::numeric_limits<float>::quiet_NaN(), 11837123},
        {"RND(-1) reseeds from 0xBF800000", -1.0f, 3758214},
        {"RND(-2.5) reseeds from its bits", -2.5f, 5676163},
    };
    for (const RndCase& c : cases) {
        // Without the reset, the rows for 5 and NaN could not both expect 11837123, the first
        // state after the start.
        numbers_reset_for_tests();
        EXPECT_EQ(rnd_next(c.x, true), static_cast<float>(c.state_after) / kUnit) << c.name;
        EXPECT_EQ(rnd_state, c.state_after) << c.name;
    }
}

TEST_F(RandomTest, RepeatsAndReseedsAreStable) {
    float last = rnd_next(1, true);
    EXPECT_EQ(rnd_next(0, true), last);
    float first = rnd_next(-1, true);
    // Moves the state away, so the equality below shows that a reseed depends on its argument
    // alone.
    rnd_next(1, true);
    EXPECT_EQ(rnd_next(-1, true), first);
    EXPECT_EQ(rnd_next(0, true), first);
}

TEST_F(RandomTest, RandomizeKeepsTheStatesLowByte) {
    randomize_seed(12345.0, kRandomizeSeedGiven);  // upper word 0x40C81C80 folds to 0x5C48
    EXPECT_EQ(rnd_state, 0x5C4800u);
    EXPECT_EQ(rnd_next(1, true), 13551299 / kUnit);

    // Only the low byte 0x56 of this state survives the seeding; the 16 bits above it are replaced
    // by 0x5C48, the exclusive or of 0x40C8 and 0x1C80.
    rnd_state = 0x123456;
    randomize_seed(12345.0, kRandomizeSeedGiven);
    EXPECT_EQ(rnd_state, 0x5C4856u);
}

TEST_F(RandomTest, SameSeedGivesSameSequenceOnlyWithTheSameLowByte) {
    auto sequence_after = [](uint32_t state, int32_t mode) {
        rnd_state = state;
        randomize_seed(0.989011, mode);
        float a = rnd_next(1, true);
        return std::pair{a, rnd_next(1, true)};
    };
    // The two states differ above the low byte 0x11, which seeding overwrites.
    EXPECT_EQ(sequence_after(0x000011, kRandomizeSeedGiven),
              sequence_after(0xABCD11, kRandomizeSeedGiven));
    EXPECT_NE(sequence_after(0x000011, kRandomizeSeedGiven),
              sequence_after(0x000012, kRandomizeSeedGiven));
    EXPECT_EQ(sequence_after(0x000011, kRandomizeRestart),
              sequence_after(0x000012, kRandomizeRestart));
    rnd_state = 0x777777;
    randomize_seed(0.989011, kRandomizeRestart);
    EXPECT_EQ(rnd_state, 0x9A1500u);  // low byte from rnd_start_seed
}

TEST_F(RandomTest, PendingErrorLeavesTheGeneratorAlone) {
    runtime_error(5);
    EXPECT_EQ(rnd_next(1, true), 0.0f);
    randomize_seed(12345.0, kRandomizeSeedGiven);
    // Covers both calls above: neither the draw nor the seeding may touch the state.
    EXPECT_EQ(rnd_state, kRndStartState);
}

}  // namespace
