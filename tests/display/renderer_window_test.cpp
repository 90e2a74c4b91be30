// The renderer in a real window on a private Xvfb: exact pixels 1:1, the size policy, full screen
// and the idle cost, read back from the window of the renderer demo.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/process_cpu.h"
#include "tests/support/test_pattern.h"
#include "tests/support/window_manager.h"
#include "tests/support/time_scale.h"
#include "tests/support/x_session.h"

namespace {

const std::string kDemo = KELDORA_BINARY_DIR "/tests/renderer_demo";
constexpr int kWaitMs = 10000;
constexpr uint32_t kBlack = 0xFF000000u;

// Where the first wrong pixel is, or "" when the picture is the pattern at 1:1 from the top left.
std::string one_to_one_mismatch(const WindowCapture& c, int width, int height, int variant) {
    if (c.width != width || c.height != height) return "window is " + std::to_string(c.width) + "x" + std::to_string(c.height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (c.at(x, y) != test_pattern(x, y, variant))
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

// The texel a window pixel centre samples with nearest filtering along one axis, or -1 when the
// sample lies too close to a texel edge for the rasteriser's rounding to be certain.
int sampled_texel(int window_pixel, int origin, int view_size, int frame_size) {
    const double u1 = 0.01, u2 = frame_size - 0.01;  // in texels, as the quad's texture coordinates
    const double t = (window_pixel - origin + 0.5) / view_size;
    const double u = u1 + (u2 - u1) * t;
    const double fraction = u - std::floor(u);
    if (fraction < 0.02 || fraction > 0.98) return -1;
    return static_cast<int>(std::floor(u));
}

class RendererWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        KELDORA_SKIP_WITHOUT_XVFB();
        ASSERT_TRUE(session.ok()) << session.error();
        ASSERT_TRUE(session.launch(kDemo)) << kDemo;
        window = session.find_window("Untitled", kWaitMs);
        ASSERT_NE(window, 0u) << "no window titled Untitled";
        ASSERT_TRUE(session.focus(window));
    }
    void TearDown() override { session.kill_program(); }

    // Polls the window until check() gives "" and returns the last complaint otherwise.
    std::string wait_for(const std::function<std::string(const WindowCapture&)>& check) {
        std::string why = "no capture";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(scaled_ms(kWaitMs));
        while (std::chrono::steady_clock::now() < deadline) {
            const WindowCapture c = session.capture(window);
            if (!c.empty()) {
                why = check(c);
                if (why.empty()) return why;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return why;
    }
    std::string wait_for_one_to_one(int width, int height, int variant) {
        return wait_for([=](const WindowCapture& c) { return one_to_one_mismatch(c, width, height, variant); });
    }

    XSession session;
    Window window = 0;
};

TEST_F(RendererWindow, StartsAt640x400DrawnOneToOneWithNearestFiltering) {
    EXPECT_EQ(wait_for_one_to_one(640, 400, 0), "");
}

TEST_F(RendererWindow, NewFrameOfTheSameSizeReplacesThePicture) {
    ASSERT_EQ(wait_for_one_to_one(640, 400, 0), "");
    ASSERT_TRUE(session.press_key(XK_n));
    EXPECT_EQ(wait_for_one_to_one(640, 400, 1), "");
}

TEST_F(RendererWindow, DraggedWindowSnapsBackToTheFrameSize) {
    ASSERT_EQ(wait_for_one_to_one(640, 400, 0), "");
    XResizeWindow(session.display(), window, 800, 600);
    XSync(session.display(), False);
    EXPECT_EQ(wait_for_one_to_one(640, 400, 0), "");
}

TEST_F(RendererWindow, NewFrameSizeResizesTheWindow) {
    ASSERT_EQ(wait_for_one_to_one(640, 400, 0), "");
    ASSERT_TRUE(session.press_key(XK_s));
    EXPECT_EQ(wait_for_one_to_one(320, 200, 0), "");
}

TEST_F(RendererWindow, AltEnterStepsThroughFullScreenAndBack) {
    ASSERT_EQ(wait_for_one_to_one(640, 400, 0), "");
    const WindowSize screen{DisplayWidth(session.display(), 0), DisplayHeight(session.display(), 0)};

    ASSERT_TRUE(session.press_key(XK_Return, kAlt));  // mode 1: stretched over the screen
    EXPECT_EQ(wait_for([&](const WindowCapture& c) -> std::string {
                  if (c.width != screen.width || c.height != screen.height) return "not full screen";
                  for (int y = 0; y < c.height; y += 7) {
                      for (int x = 0; x < c.width; x += 5) {
                          const int fx = sampled_texel(x, 0, screen.width, 640);
                          const int fy = sampled_texel(y, 0, screen.height, 400);
                          if (fx >= 0 && fy >= 0 && c.at(x, y) != test_pattern(fx, fy, 0))
                              return "stretched pixel " + std::to_string(x) + "," + std::to_string(y);
                      }
                  }
                  return "";
              }),
              "");

    ASSERT_TRUE(session.press_key(XK_Return, kAlt));  // mode 1 smoothed
    ASSERT_TRUE(session.press_key(XK_Return, kAlt));  // mode 2: aspect kept, bars
    const int view_height = static_cast<int>(screen.width / 1.6f);
    const int view_y0 = screen.height / 2 - view_height / 2;
    EXPECT_EQ(wait_for([&](const WindowCapture& c) -> std::string {
                  if (c.width != screen.width || c.height != screen.height) return "not full screen";
                  for (int y = 0; y < c.height; y += 3) {
                      for (int x = 0; x < c.width; x += 3) {
                          const bool bar = y < view_y0 || y >= view_y0 + view_height;
                          const int fx = sampled_texel(x, 0, screen.width, 640);
                          const int fy = sampled_texel(y, view_y0, view_height, 400);
                          if (bar && c.at(x, y) != kBlack) return "bar pixel " + std::to_string(x) + "," + std::to_string(y);
                          if (!bar && fx >= 0 && fy >= 0 && c.at(x, y) != test_pattern(fx, fy, 0))
                              return "view pixel " + std::to_string(x) + "," + std::to_string(y);
                      }
                  }
                  return "";
              }),
              "");

    ASSERT_TRUE(session.press_key(XK_Return, kAlt));  // mode 2 smoothed
    ASSERT_TRUE(session.press_key(XK_Return, kAlt));  // windowed again
    EXPECT_EQ(wait_for_one_to_one(640, 400, 0), "");
}

// A window laid over the demo's and taken away again: the server makes Expose events, and the
// frame on show is drawn again from its texture (the upload count stays).
TEST_F(RendererWindow, UncoveredWindowIsDrawnAgainWithoutAnUpload) {
    ASSERT_EQ(wait_for_one_to_one(640, 400, 0), "");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string uploads = session.window_property_text(window, "KELDORA_UPLOADS");
    ASSERT_NE(uploads, "");
    pass_window_over(session, window);
    EXPECT_EQ(wait_for_one_to_one(640, 400, 0), "");
    EXPECT_EQ(session.window_property_text(window, "KELDORA_UPLOADS"), uploads);
}

// A window manager that keeps the window maximised refuses the frame size: the window is asked
// once, not on every new frame, and shows the frame centred at the largest whole scale.
TEST_F(RendererWindow, MaximisedWindowIsAskedOnceAndShowsTheFrameCentredAtAWholeScale) {
    KELDORA_SKIP_WITHOUT_OPENBOX();
    WindowManager manager(session);
    ASSERT_TRUE(manager.ok()) << manager.error();
    ASSERT_EQ(wait_for_one_to_one(640, 400, 0), "");
    ASSERT_TRUE(manager.maximise(window));
    ASSERT_EQ(wait_for([](const WindowCapture& c) { return c.width > 1000 ? "" : "not maximised"; }), "");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string asked = session.window_property_text(window, "KELDORA_SIZE_REQUESTS");
    for (int i = 0; i < 10; ++i) {  // ten new frames; the last one shows variant 0 again
        ASSERT_TRUE(session.press_key(XK_n));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(session.window_property_text(window, "KELDORA_SIZE_REQUESTS"), asked)
        << "the window was asked for its size again on new frames";
    EXPECT_EQ(wait_for([](const WindowCapture& c) -> std::string {
                  const int factor = std::min(c.width / 640, c.height / 400);
                  if (factor < 2) return "window " + std::to_string(c.width) + "x" + std::to_string(c.height);
                  const int x0 = (c.width - 640 * factor) / 2, y0 = (c.height - 400 * factor) / 2;
                  for (int y = 0; y < c.height; ++y) {
                      for (int x = 0; x < c.width; ++x) {
                          const int fx = (x - x0) / factor, fy = (y - y0) / factor;
                          const bool inside = x >= x0 && y >= y0 && fx < 640 && fy < 400;
                          const uint32_t want = inside ? test_pattern(fx, fy, 0) : kBlack;
                          if (c.at(x, y) != want) return "pixel " + std::to_string(x) + "," + std::to_string(y);
                      }
                  }
                  return "";
              }),
              "");
}

// With nothing changing the display callback returns before drawing, so the renderer costs no
// more than the same redisplay timer with an empty callback (the bare loop, run alongside on its
// own server). A drawing and swap every redisplay would cost more than ten times the limit.
TEST_F(RendererWindow, AnUnchangingScreenCostsNoMoreThanTheBareEventLoop) {
    XSession bare_session;
    ASSERT_TRUE(bare_session.ok()) << bare_session.error();
    ASSERT_TRUE(bare_session.launch(kDemo, {"--bare-loop"}));
    ASSERT_NE(bare_session.find_window("Untitled", kWaitMs), 0u);
    ASSERT_EQ(wait_for_one_to_one(640, 400, 0), "");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double renderer_before = process_cpu_seconds(session.program_pid());
    const double bare_before = process_cpu_seconds(bare_session.program_pid());
    constexpr long kIdleMs = 5000;
    std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMs));
    const long renderer_ms = std::lround((process_cpu_seconds(session.program_pid()) - renderer_before) * 1000);
    const long bare_ms = std::lround((process_cpu_seconds(bare_session.program_pid()) - bare_before) * 1000);
    EXPECT_LT(renderer_ms - bare_ms, kIdleMs / 100)
        << "renderer " << renderer_ms << " ms, bare loop " << bare_ms << " ms in " << kIdleMs << " ms";
    bare_session.kill_program();
}

}  // namespace
