// Whole-process figures of KELDORA at its "Rules (Y/N)" prompt: time from launch to the first
// complete screen, CPU use while it waits, peak resident memory. Prints them; the assertions
// are regression guards with room for a loaded machine.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "tests/e2e/screen_driver.h"
#include "tests/support/process_cpu.h"

namespace {

constexpr double kStartupLimitMs = 4000;

// Milliseconds since the process started, from its start time in /proc/<pid>/stat (in clock
// ticks since boot) and the system's uptime.
double process_age_ms(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // Fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;  // field 22: the start time
    const double start_s = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - start_s) * 1000.0;
}

TEST(ProcessFiguresE2E, IdleAtTheRulesPrompt) {
    ScreenDriver driver;
    KELDORA_E2E_SETUP(driver);
    // Start-up is timed from the process's own start to its first complete screen, the best
    // of up to three launches: a slow start-up is slow every time, a machine busy with other
    // builds only now and then.
    double startup_ms = 0;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        driver.session.kill_program();
        ASSERT_TRUE(driver.start(kKeldora));
        ASSERT_TRUE(driver.wait_for_text("Rules (Y/N)? "));
        const double ms = process_age_ms(driver.session.program_pid());
        std::printf("[ figure ] launch %d: first complete screen at %.0f ms\n", attempt, ms);
        startup_ms = attempt == 1 ? ms : std::min(startup_ms, ms);
        if (startup_ms < scaled_ms(kStartupLimitMs)) break;
    }

    std::this_thread::sleep_for(std::chrono::seconds(1));
    const pid_t pid = driver.session.program_pid();
    const double cpu_before = process_cpu_seconds(pid);
    const auto idle_start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double idle_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - idle_start).count();
    const double cpu_percent = 100.0 * (process_cpu_seconds(pid) - cpu_before) / idle_s;
    const long rss_kib = process_memory_kib(pid, "VmHWM:");

    std::printf(
        "launch to first complete screen %.0f ms; idle CPU %.2f%% of one core; peak RSS %.1f MiB\n",
        startup_ms, cpu_percent, rss_kib / 1024.0);
    EXPECT_LT(startup_ms, scaled_ms(kStartupLimitMs));
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    // A sanitized build's CPU and memory are the sanitizer's: the figures above are printed only.
    (void)cpu_percent, (void)rss_kib;
#else
    EXPECT_LT(cpu_percent, 5.0);
    EXPECT_LT(rss_kib, 150 * 1024);
#endif
}

}  // namespace
