// Whole-process figures of KELDORA at its "Rules (Y/N)" prompt: time from launch to the first
// complete screen, CPU use while it waits, peak resident memory. Prints them; the assertions
// are regression guards with room for a loaded machine.

#include <chrono>
#include <cstdio>
#include <fstream>

#include "tests/e2e/screen_driver.h"
#include "tests/support/process_cpu.h"

namespace {

long peak_rss_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> value;
            return value;
        }
        std::getline(status, key);
    }
    return 0;
}

TEST(ProcessFiguresE2E, IdleAtTheRulesPrompt) {
    ScreenDriver driver;
    KELDORA_E2E_SETUP(driver);
    const auto launched = std::chrono::steady_clock::now();
    ASSERT_TRUE(driver.start(kKeldora));
    ASSERT_TRUE(driver.wait_for_text("Rules (Y/N)? "));
    const double startup_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched).count();

    std::this_thread::sleep_for(std::chrono::seconds(1));
    const pid_t pid = driver.session.program_pid();
    const double cpu_before = process_cpu_seconds(pid);
    const auto idle_start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double idle_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - idle_start).count();
    const double cpu_percent = 100.0 * (process_cpu_seconds(pid) - cpu_before) / idle_s;
    const long rss_kib = peak_rss_kib(pid);

    std::printf("launch to first complete screen %.0f ms; idle CPU %.2f%% of one core; peak RSS %.1f MiB\n",
                startup_ms, cpu_percent, rss_kib / 1024.0);
    EXPECT_LT(startup_ms, 4000.0);
    EXPECT_LT(cpu_percent, 5.0);
    EXPECT_LT(rss_kib, 150 * 1024);
}

}  // namespace
