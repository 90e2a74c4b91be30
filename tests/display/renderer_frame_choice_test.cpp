// The display callback's frame choice and the frame states it leaves behind.
#include <gtest/gtest.h>

#include "display/frame_pool.h"
#include "display/private/renderer_state.h"

namespace {

constexpr int32_t F = kFrameFree, W = kFrameWriting, R = kFrameReady, S = kFrameShowing;

struct ChoiceCase {
    const char* name;
    int32_t states[3];
    uint64_t sequences[3];
    // Slot in the pool, or -1 when no slot is ready or showing; a frame still being written does
    // not count.
    int32_t want_index;
    bool want_new;
    // States after the call, since choosing a frame also frees the ones it replaces. With states
    // {R, S, R} and sequences {7, 5, 8}, slot 2 wins with 8 and starts showing, while slots 0 and
    // 1 become free.
    int32_t want_states[3];
};

TEST(RendererFrameChoice, Table) {
    const ChoiceCase cases[] = {
        {"no frame at all", {F, F, F}, {0, 0, 0}, -1, false, {F, F, F}},
        {"only a frame being written", {F, W, F}, {0, 1, 0}, -1, false, {F, W, F}},
        {"first ready frame starts showing", {F, F, R}, {0, 0, 1}, 2, true, {F, F, S}},
        {"showing frame and nothing newer", {S, F, W}, {4, 0, 5}, 0, false, {S, F, W}},
        {"newer ready frame replaces the showing one", {S, R, F}, {4, 6, 0}, 1, true, {F, S, F}},
        {"newest of two ready frames; the older is freed", {R, S, R}, {7, 5, 8}, 2, true, {F, F, S}},
        {"a frame being written is left alone", {S, W, R}, {4, 9, 6}, 2, true, {F, W, S}},
        {"a ready frame older than the showing one is not shown", {S, R, F}, {6, 5, 0}, 0, false, {S, R, F}},
    };
    for (const ChoiceCase& c : cases) {
        // A new pool for each row, because take_frame changes the states.
        display_frame pool[3];
        for (int i = 0; i < 3; ++i) {
            pool[i].state.store(c.states[i]);
            pool[i].sequence.store(c.sequences[i]);
        }
        const FrameTake take = take_frame(pool, 3);
        EXPECT_EQ(take.index, c.want_index) << c.name;
        EXPECT_EQ(take.is_new, c.want_new) << c.name;
        // Checks every slot, as a correct index could still hide an older frame that was never
        // freed.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pool[i].state.load(), c.want_states[i]) << c.name << ", frame " << i;
    }
}

TEST(RendererFrameChoice, TakingTheSameFrameTwiceIsNotNew) {
    // Slots 1 and 2 keep their initial state, which must not offer a frame newer than 3.
    display_frame pool[3];
    pool[0].state.store(R);
    pool[0].sequence.store(3);
    // This call moves slot 0 from ready to showing, so the next one finds it already on show.
    EXPECT_TRUE(take_frame(pool, 3).is_new);
    const FrameTake again = take_frame(pool, 3);
    EXPECT_EQ(again.index, 0);
    EXPECT_FALSE(again.is_new);
}

}  // namespace
