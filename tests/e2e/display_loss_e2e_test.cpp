// The X server going away while the game waits at its prompt: the game ends at once with exit
// code 1 and one line on stderr, never hanging or dying of a signal.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/e2e/screen_driver.h"

namespace {

TEST(DisplayLossE2E, ServerKilledAtThePromptEndsWithOneEveryTime) {
    KELDORA_SKIP_WITHOUT_XVFB();
    constexpr int kRuns = 20;
    // Every run must end with exit code 1 well within the wait; the one-second promise is held
    // by the median run. A runtime that lingers does so in every run, while a machine busy with
    // parallel builds delays a single run now and then.
    constexpr int kExitWaitMs = 10000;
    std::vector<std::chrono::steady_clock::duration> times;
    for (int run = 1; run <= kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ScreenDriver driver;
        ASSERT_TRUE(driver.session.ok()) << driver.session.error();
        ASSERT_TRUE(driver.start(kKeldora));
        ASSERT_TRUE(driver.wait_for_text("Rules (Y/N)? "));
        // Timed from the server's end: a loaded machine may take a while to reap it.
        driver.session.kill_server();
        const auto killed_at = std::chrono::steady_clock::now();
        const int code = driver.wait_exit(kExitWaitMs);
        times.push_back(std::chrono::steady_clock::now() - killed_at);
        EXPECT_EQ(code, 1) << (code == XSession::kTimedOut ? "still running after 10 s" : "");
        if (code == XSession::kTimedOut) driver.session.kill_program();
    }
    std::sort(times.begin(), times.end());
    const auto ms = [](std::chrono::steady_clock::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };
    std::cout << "display lost at the prompt: exits took " << ms(times[times.size() / 2])
              << " ms (median), " << ms(times.back()) << " ms (slowest of " << kRuns << ")\n";
    EXPECT_LT(times[times.size() / 2], scaled(std::chrono::milliseconds(1000)));
}

std::string text_of_file(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The server killed while start-up opens its connections, loads the GL driver and makes the
// window (where Mesa crashes on the dead connection, and freeglut gives up with a line of its
// own): every run ends with exit code 1 and one line. Killed before the program first reached
// it, the display was never there, and the line says how to get one. KELDORA_STARTUP_KILLS
// sets the number of runs, spread over the first 200 ms.
TEST(DisplayLossE2E, ServerKilledDuringStartUpEndsWithOneLine) {
    KELDORA_SKIP_WITHOUT_XVFB();
    const char* asked = std::getenv("KELDORA_STARTUP_KILLS");
    const int runs = asked ? std::max(1, std::atoi(asked)) : 8;
    const std::string lost = "keldora: the connection to the X display was lost\n";
    std::map<std::string, int> endings;
    for (int run = 0; run < runs; ++run) {
        const int delay_ms = scaled_ms((run * 2 + 1) * 100 / runs);
        SCOPED_TRACE("killed " + std::to_string(delay_ms) + " ms after the launch");
        char path[] = "/tmp/keldora-startup-kill-XXXXXX";
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        close(fd);
        XSession session;
        ASSERT_TRUE(session.ok()) << session.error();
        ASSERT_TRUE(session.launch(kKeldora, {}, path));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        session.kill_server();
        const int code = session.wait_exit(10000);
        if (code == XSession::kTimedOut) session.kill_program();
        const std::string output = text_of_file(path);
        unlink(path);
        EXPECT_EQ(code, 1) << output;
        const bool never_there = output.find("keldora needs an X display") == 0 &&
                                 std::count(output.begin(), output.end(), '\n') == 1;
        EXPECT_TRUE(output == lost || never_there) << output;
        ++endings[output == lost ? "lost" : never_there ? "never there" : "other"];
    }
    for (const auto& [ending, count] : endings) std::cout << ending << ": " << count << "\n";
}

}  // namespace
