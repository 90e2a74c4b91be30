// The display callback's idle path: with nothing new it returns before touching GL or the window.
#include <gtest/gtest.h>

#include "display/frame_pool.h"
#include "display/fullscreen.h"
#include "display/private/renderer_state.h"
#include "display/private/texture.h"
#include "display/renderer.h"

namespace {

// Any GL or freeglut call here would end the process: this binary never initialises freeglut.
class RendererIdle : public ::testing::Test {
  protected:
    void SetUp() override {
        frame_pool_init();
        renderer_init();
        renderer.reshape_pending = false;
    }
    void TearDown() override {
        frame_pool[0].pixels = nullptr;
        frame_pool_init();
        renderer_init();
    }
    void show_frame(uint64_t sequence) {
        display_frame& frame = frame_pool[0];
        frame.pixels = pixels;
        frame.width = 1;
        frame.height = 1;
        frame.sequence.store(sequence);
        frame.state.store(kFrameShowing);
        last_frame_sequence.store(sequence);
        renderer.last_rendered_sequence = sequence;
    }
    uint32_t pixels[1] = {0xFF123456};
};

TEST_F(RendererIdle, NoFrameYetDrawsNothing) {
    renderer_display();
    EXPECT_FALSE(renderer.render_busy);
    EXPECT_EQ(renderer.shown_width, 0);
}

// Only the window system's exposures redraw the frame on show (window tests check that it
// needs no upload then); a redisplay with nothing new neither draws nor uploads.
TEST_F(RendererIdle, UnchangedFrameIsNeitherDrawnNorUploaded) {
    show_frame(5);
    const uint64_t uploads = texture_uploads();
    EXPECT_FALSE(renderer_has_work());
    renderer_display();
    EXPECT_FALSE(renderer.render_busy);
    EXPECT_EQ(renderer.shown_width, 0) << "the drawing steps did not run";
    EXPECT_EQ(texture_uploads(), uploads);
}

TEST_F(RendererIdle, AnExposureIsWorkUntilTheNextDrawing) {
    show_frame(5);
    renderer_window_exposed();
    EXPECT_TRUE(renderer_has_work()) << "the timer must ask for a redisplay";
    renderer_init();
    EXPECT_FALSE(renderer_has_work()) << "a reset forgets the exposure";
}

TEST_F(RendererIdle, FramesGivenBackAsUnchangedDoNotCauseARedraw) {
    show_frame(5);
    last_frame_sequence.store(9);  // the producer made and gave back frames 6 to 9
    renderer_display();
    EXPECT_EQ(renderer.shown_width, 0);
    EXPECT_EQ(frame_pool[0].state.load(), kFrameShowing);
}

TEST_F(RendererIdle, ANestedCallReturnsAtOnce) {
    renderer.render_busy = true;
    frame_pool[1].state.store(kFrameReady);
    frame_pool[1].sequence.store(1);
    renderer_display();
    EXPECT_EQ(frame_pool[1].state.load(), kFrameReady) << "the nested call must not take frames";
    EXPECT_TRUE(renderer.render_busy);
}

}  // namespace
