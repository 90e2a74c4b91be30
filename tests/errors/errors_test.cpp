// Runtime errors: pending numbers, the error dialog's texts and answers, critical errors, and the
// statement checkpoint that shows them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "errors/errors.h"
#include "host/control.h"
#include "program/frame.h"
#include "tests/support/halt_hook.h"

namespace {

// Drives the runtime-error code through a fixture that replaces its outside effects: message boxes
// are recorded in shown_boxes and answered with next_answer, while process exit and program halt
// turn into C++ exceptions that a test can catch. The usual path is to raise a number with
// runtime_error, call statement_checkpoint, then compare the recorded box, pending_error and the
// control flags. All of that state is global, so SetUp restores it, and the two dialog tables call
// SetUp again for each row.
struct ShownBox {
    std::string text, caption;
    MessageBoxType type;
};

std::vector<ShownBox> shown_boxes;
// SetUp puts this back to Yes, so a test that wants another answer must set it after SetUp has
// run.
MessageBoxAnswer next_answer = MessageBoxAnswer::Yes;

MessageBoxAnswer record_box(const char* text, const char* caption, MessageBoxType type) {
    shown_boxes.push_back({text, caption, type});
    return next_answer;
}

struct ProcessEnded {
    int code;
};

// Throwing keeps the test process alive and still unwinds out of the runtime call, so nothing
// after the exit call runs, just as with a real exit.
void throw_process_ended(int code) { throw ProcessEnded{code}; }

class ErrorsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        errors_reset_for_tests();
        control_reset_for_tests();
        shown_boxes.clear();
        next_answer = MessageBoxAnswer::Yes;
        set_message_box_handler(record_box);
        set_process_exit_hook(throw_process_ended);
        set_halt_program_hook(throw_halted);
    }
    // The hooks are process-wide, so they are taken out here; otherwise tests outside this fixture
    // would go on recording boxes and throwing.
    void TearDown() override {
        set_message_box_handler(nullptr);
        set_process_exit_hook(nullptr);
        set_halt_program_hook(nullptr);
        errors_reset_for_tests();
        control_reset_for_tests();
    }
};

TEST_F(ErrorsTest, NonPositiveNumbersBecomeIllegalFunctionCall) {
    // Zero is the important edge: pending_error uses 0 for "no error", so storing the number
    // unchanged would lose the error.
    for (int32_t number : {0, -3}) {
        // Without this reset the 5 left by the first number would stay pending and the second pass
        // would prove nothing.
        errors_reset_for_tests();
        runtime_error(number);
        EXPECT_EQ(pending_error, 5) << "number " << number;
        EXPECT_EQ(checkpoint_needed.load(), 1);
    }
}

TEST_F(ErrorsTest, FirstErrorOfAStatementWins) {
    runtime_error(9);
    runtime_error(13);
    EXPECT_EQ(pending_error, 9);
    statement_checkpoint(40, 0, nullptr);
    ASSERT_EQ(shown_boxes.size(), 1u);
    EXPECT_EQ(shown_boxes[0].caption, "Unhandled Error #9");
    EXPECT_EQ(shown_boxes[0].text, "Line: 40 (in main module)\nSubscript out of range\nContinue?");
    EXPECT_EQ(shown_boxes[0].type, MessageBoxType::YesNoSystemModal);
    EXPECT_EQ(pending_error, 0) << "Yes continues";
}

TEST_F(ErrorsTest, DialogTextsAndAnswers) {
    struct Case {
        int32_t number;
        int32_t include_line;
        MessageBoxAnswer answer;
        const char* caption;
        const char* text;
        bool halts;
        bool ends_process;
    };
    const Case cases[] = {
        {42, 0, MessageBoxAnswer::Yes, "Unhandled Error #42",
         "Line: 7 (in main module)\nUnprintable error\nContinue?", false, false},
        {5, 12, MessageBoxAnswer::Yes, "Unhandled Error #5",
         "Line: 12 (in util.bi)\nIllegal function call\nContinue?", false, false},
        {5, 0, MessageBoxAnswer::Failed, "Unhandled Error #5",
         "Line: 7 (in main module)\nIllegal function call\nContinue?", false, false},
        {53, 0, MessageBoxAnswer::No, "Unhandled Error #53",
         "Line: 7 (in main module)\nFile not found\nContinue?", true, false},
        {300, 0, MessageBoxAnswer::Ok, "Critical Error #300",
         "Line: 7 (in main module)\nMemory region out of range", false, true},
        {313, 0, MessageBoxAnswer::Ok, "Critical Error #313",
         "Line: 7 (in main module)\nSource and destination memory have been freed", false, true},
    };
    for (const Case& c : cases) {
        // Clears the previous row's box, pending number and stop request; a number still pending
        // would make runtime_error drop the new one.
        SetUp();
        next_answer = c.answer;
        runtime_error(c.number);
        bool halted = false, ended = false;
        // If neither exception arrives, the checkpoint returned and the program would go on with
        // its next statement.
        try {
            statement_checkpoint(7, c.include_line, "util.bi");
        } catch (ProgramHalted&) {
            halted = true;
        } catch (ProcessEnded& end) {
            ended = true;
            EXPECT_EQ(end.code, 0);
        }
        ASSERT_EQ(shown_boxes.size(), 1u) << c.number;
        EXPECT_EQ(shown_boxes[0].caption, c.caption);
        EXPECT_EQ(shown_boxes[0].text, c.text);
        EXPECT_EQ(halted, c.halts) << c.number;
        EXPECT_EQ(ended, c.ends_process) << c.number;
        // Only the No answer asks the program to stop; ending the process leaves the flag at 0.
        EXPECT_EQ(stop_requested.load(), c.halts ? 1 : 0) << c.number;
        if (c.ends_process) {
            EXPECT_EQ(shown_boxes[0].type, MessageBoxType::OkApplicationModal);
        }
        if (!c.halts && !c.ends_process) {
            EXPECT_EQ(pending_error, 0) << c.number;
        }
    }
}

TEST_F(ErrorsTest, CriticalErrorsEndTheProcessEvenWithAnErrorPending) {
    struct Case {
        int32_t number;
        const char* caption;
        const char* text;
    };
    // Numbers 257, 504 and 518 share one text and differ by the caption, #1, #4 and #18; 11 and
    // 260 show no number at all.
    const Case cases[] = {
        {11, "Critical Error", "Division by zero"},
        {257, "Critical Error #1", "Out of memory"},
        {504, "Critical Error #4", "Out of memory"},
        {518, "Critical Error #18", "Out of memory"},
        {260, "Critical Error", "Sub/Function does not exist in dynamic library"},
    };
    for (const Case& c : cases) {
        SetUp();
        // Puts an ordinary error in the way first: the rule that the first error wins must not
        // swallow a critical one.
        runtime_error(9);
        try {
            // These numbers do not wait for statement_checkpoint: the box and the exit happen
            // inside runtime_error itself, so the line after it must not be reached.
            runtime_error(c.number);
            ADD_FAILURE() << c.number << " returned";
        } catch (ProcessEnded& end) {
            EXPECT_EQ(end.code, 0);
        }
        ASSERT_EQ(shown_boxes.size(), 1u);
        EXPECT_EQ(shown_boxes[0].caption, c.caption);
        EXPECT_EQ(shown_boxes[0].text, c.text);
        EXPECT_EQ(shown_boxes[0].type, MessageBoxType::OkSystemModal);
        EXPECT_EQ(pending_error, 9) << "critical errors leave the pending error alone";
    }
}

TEST_F(ErrorsTest, CheckpointWithoutErrorShowsNothing) {
    // Requests a checkpoint with no error behind it; the checkpoint must still clear the request.
    checkpoint_needed = 1;
    statement_checkpoint(3, 0, nullptr);
    EXPECT_TRUE(shown_boxes.empty());
    EXPECT_EQ(checkpoint_needed.load(), 0);
}

TEST_F(ErrorsTest, SuppressedCheckpointLeavesTheRequest) {
    runtime_error(5);
    checkpoint_suppressed = 1;
    statement_checkpoint(3, 0, nullptr);
    // The request survives the suppressed call, so a later checkpoint can still show error 5.
    checkpoint_suppressed = 0;
    EXPECT_TRUE(shown_boxes.empty());
    EXPECT_EQ(checkpoint_needed.load(), 1);
}

TEST_F(ErrorsTest, PauseHoldsTheCheckpointAndShutdownParksIt) {
    program_paused = 1;
    // The checkpoint must block until this thread clears the pause after 50 ms; had it returned
    // early, program_paused would still read 1.
    std::thread releaser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        program_paused = 0;
    });
    statement_checkpoint(3, 0, nullptr);
    EXPECT_EQ(program_paused.load(), 0) << "returned while paused";
    // Destroying a joinable std::thread calls std::terminate, so the thread has to be joined
    // before the test ends.
    releaser.join();

    program_paused = 1;
    // Nobody clears the pause this time, so a checkpoint that kept waiting would hang the test;
    // with an exit in progress it must leave by ProgramHalted.
    exit_in_progress = 1;
    EXPECT_THROW(statement_checkpoint(3, 0, nullptr), ProgramHalted);
}

TEST_F(ErrorsTest, ArrayIndexCheck) {
    struct Case {
        uint32_t offset, count, result;
        int32_t error;
    };
    // Offset 4 of 4 is the first one out of range, and 0xFFFFFFFF is what -1 becomes as unsigned,
    // so one upper comparison covers both ends. A bad offset raises 9 and yields 0.
    const Case cases[] = {{3, 4, 3, 0}, {0, 4, 0, 0}, {4, 4, 0, 9}, {0xFFFFFFFFu, 4, 0, 9}};
    for (const Case& c : cases) {
        errors_reset_for_tests();
        EXPECT_EQ(array_index_check(c.offset, c.count), c.result) << c.offset;
        EXPECT_EQ(pending_error, c.error) << c.offset;
    }
}

}  // namespace
