// END's prompt against a keyboard typing from another thread, as the window thread does.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "console/console.h"
#include "host/control.h"
#include "host/host.h"
#include "input/keyboard.h"
#include "tests/support/halt_hook.h"
#include "tests/support/runtime_reset.h"
#include "host/low_memory.h"
#include "tests/support/screen_text.h"

namespace {

void type_key(char c) {
    on_char_key(static_cast<unsigned char>(c), true);
    on_char_key(static_cast<unsigned char>(c), false);
}

bool wait_until(const std::atomic<bool>& flag, int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!flag.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return flag.load();
}

TEST(EndProgram, OnlyAKeyTypedAfterThePromptEndsIt) {
    reset_runtime_for_tests();
    set_halt_program_hook(throw_halted);
    print_text(string_from_text("Bye!"), 1);
    // The Enter that ended the last INPUT and a key typed with it are still in the buffer.
    type_key('\r');
    type_key('x');

    std::atomic<bool> ended{false};
    std::thread program([&] {
        try {
            end_program();
        } catch (const ProgramHalted&) {
        }
        ended = true;
    });
    EXPECT_FALSE(wait_until(ended, 400)) << "a key typed before the prompt ended it";
    EXPECT_EQ(stop_requested.load(), 0);
    // The page is read as the frame producer reads it: the program thread is still running.
    const auto row_text = [](int row) {
        const std::string text = cells_row_text(low_memory + kTextMemory, 80, row);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(row_text(1), "Bye!");
    EXPECT_EQ(row_text(25), "Press any key to continue");

    type_key('q');
    const bool ended_by_key = wait_until(ended, 2000);
    if (!ended_by_key) exit_in_progress = 1;  // let the thread park so that it can be joined
    program.join();
    EXPECT_TRUE(ended_by_key);
    EXPECT_EQ(stop_requested.load(), 1);
    EXPECT_EQ(take_queued_key(), -1) << "the key that ended the prompt is consumed";
    set_halt_program_hook(nullptr);
}

}  // namespace
