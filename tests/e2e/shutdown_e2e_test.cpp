// Every way out of a running program, end to end: the window's close, Alt+F4, Ctrl+Break and
// the termination signals, while the program thread waits in INPUT or is busy inside one
// runtime call that never reaches a checkpoint, or sleeps in a long delay.
#include <X11/keysym.h>
#include <signal.h>

#include "tests/e2e/screen_driver.h"

namespace {

const std::string kBusyDemo = KELDORA_BINARY_DIR "/tests/busy_demo";

// The shutdown waits half a second for a busy program thread, so a close ends the process
// within a second on a quiet machine (the figures are printed). The bound checked here only
// tells "ends" from "waits for the program for ever": a machine loaded many times over its
// cores (X server included) can stretch the X round trips of a close by seconds.
constexpr int kCloseBoundMs = 15000;
constexpr int kExitWaitMs = 20000;

enum class Way { CloseWindow, AltF4, CtrlBreak, Signal };

struct Case {
    const char* name;
    const char* mode;  // busy_demo's command line
    Way way;
    int signal;
    int exit_code;
};

class ShutdownE2E : public ::testing::Test {
  protected:
    void SetUp() override { KELDORA_E2E_SETUP(driver); }

    bool ask_to_end(const Case& c) {
        switch (c.way) {
            case Way::CloseWindow:
                return driver.session.close_window(driver.window);
            case Way::AltF4:
                return driver.session.focus(driver.window) &&
                       driver.session.press_key(XK_F4, kAlt);
            case Way::CtrlBreak:
                return driver.session.focus(driver.window) &&
                       driver.session.press_key(XK_Pause, kControl);
            case Way::Signal:
                return kill(driver.session.program_pid(), c.signal) == 0;
        }
        return false;
    }

    ScreenDriver driver;
};

TEST_F(ShutdownE2E, EveryWayOutEndsWithinASecondWithItsExitCode) {
    const Case cases[] = {
        {"close while ringing bells", "bell", Way::CloseWindow, 0, 0},
        {"close while spinning", "spin", Way::CloseWindow, 0, 0},
        {"Alt+F4 while spinning", "spin", Way::AltF4, 0, 0},
        {"Ctrl+Break while ringing bells", "bell", Way::CtrlBreak, 0, 0},
        {"SIGINT while spinning", "spin", Way::Signal, SIGINT, 0},
        {"SIGTERM while ringing bells", "bell", Way::Signal, SIGTERM, 128 + SIGTERM},
        {"SIGHUP while spinning", "spin", Way::Signal, SIGHUP, 128 + SIGHUP},
        {"SIGINT in INPUT", "input", Way::Signal, SIGINT, 0},
        {"SIGTERM in INPUT", "input", Way::Signal, SIGTERM, 128 + SIGTERM},
        {"SIGHUP in INPUT", "input", Way::Signal, SIGHUP, 128 + SIGHUP},
        {"close in a long delay", "delay", Way::CloseWindow, 0, 0},
        {"Ctrl+Break in a long delay", "delay", Way::CtrlBreak, 0, 0},
        {"SIGTERM in a long delay", "delay", Way::Signal, SIGTERM, 128 + SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Windows has no SIGTERM or SIGHUP to send; Wine turns SIGINT into the console's Ctrl+C.
        if (!XSession::windows_build().empty() && c.way == Way::Signal && c.signal != SIGINT) {
            continue;
        }
        driver.session.kill_program();
        ASSERT_TRUE(driver.start(kBusyDemo, {c.mode}));
        ASSERT_TRUE(driver.wait_for_text("Busy"));
        const auto asked = std::chrono::steady_clock::now();
        ASSERT_TRUE(ask_to_end(c));
        const int exit_code = driver.wait_exit(kExitWaitMs);
        const auto took_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - asked)
                                 .count();
        EXPECT_EQ(exit_code, c.exit_code);
        EXPECT_FALSE(driver.session.ended_by_signal()) << "the runtime ends the process itself";
        EXPECT_LT(took_ms, scaled_ms(kCloseBoundMs));
        std::printf("%s: exit %d after %lld ms\n", c.name, exit_code,
                    static_cast<long long>(took_ms));
    }
}

}  // namespace
