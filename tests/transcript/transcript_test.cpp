// The transcript of the visible page: scrolling text line by line, the prompt when a key is
// awaited, the changed rows of a program that draws its screen, and outputs that go away.
#include "transcript/transcript.h"

#include <gtest/gtest.h>

#include <string>

#include "display/frame_control.h"
#include "input/keyboard.h"
#include "tests/console/console_fixture.h"

namespace {

std::string written;
bool sink_open = true;
int gone_calls = 0;

bool collect(std::string_view bytes) {
    if (!sink_open) return false;
    written += bytes;
    return true;
}
void note_gone() { ++gone_calls; }

class Transcript : public ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        transcript_reset_for_tests();
        written.clear();
        sink_open = true;
        gone_calls = 0;
        transcript_add_sink(collect, note_gone);
        transcript_start();
    }
    void TearDown() override { transcript_reset_for_tests(); }

    static void line(const std::string& text) { print(text, 1); }
    // The program looks for a key and finds none.
    static std::string wait_for_key() {
        EXPECT_LT(take_queued_key(), 0);
        return written;
    }
    static std::string finish() {
        transcript_finish();
        return written;
    }
};

TEST_F(Transcript, ScrollingTextIsWrittenRowByRowAsLinesEnd) {
    std::string expected;
    line("Welcome");
    line("");
    expected += "Welcome\n\n";
    for (int i = 1; i <= 40; ++i) {  // scrolls the 24-row view 18 times
        line("Line " + std::to_string(i));
        expected += "Line " + std::to_string(i) + "\n";
    }
    const std::string full(80, 'x');
    line(full);                   // fills the row exactly: one line, no blank after it
    line(std::string(100, 'y'));  // wraps: two rows
    line("");
    expected += full + "\n" + std::string(80, 'y') + "\n" + std::string(20, 'y') + "\n\n";
    EXPECT_EQ(finish(), expected);
}

// The prompt is written when the program waits; the answer then ends the same line, so the
// transcript is the same whether or not the wait came before the keys.
TEST_F(Transcript, ThePromptShowsAtTheWaitAndTheAnswerEndsItsLine) {
    print("Rules (Y/N)? ");
    EXPECT_EQ(wait_for_key(), "Rules (Y/N)?");
    EXPECT_EQ(wait_for_key(), "Rules (Y/N)?") << "an unchanged page writes nothing more";
    print("n");
    EXPECT_EQ(wait_for_key(), "Rules (Y/N)? n");
    line("");
    print("Guess #1? ");
    wait_for_key();
    line("");  // an empty answer
    EXPECT_EQ(finish(), "Rules (Y/N)? n\nGuess #1?\n");

    written.clear();
    transcript_reset_for_tests();
    reset_runtime_for_tests();
    transcript_add_sink(collect, nullptr);
    transcript_start();
    print("Rules (Y/N)? ");
    print("n");
    line("");
    print("Guess #1? ");
    line("");
    EXPECT_EQ(finish(), "Rules (Y/N)? n\nGuess #1?\n");
}

// A line edited back between waits is written again as it now stands.
TEST_F(Transcript, AnAnswerErasedBetweenWaitsIsWrittenAgain) {
    print("Name? Bo");
    wait_for_key();
    put_cursor(8, 1);
    print(" ");
    put_cursor(8, 1);
    wait_for_key();
    print("x");
    line("");
    EXPECT_EQ(finish(), "Name? Bo\nName? Bx\n");
}

// LOCATE and CLS: the rows that changed, top to bottom, at each wait; blank rows are not lines.
TEST_F(Transcript, ADrawnScreenShowsItsChangedRowsAtEachWait) {
    clear_screen(0, 0, 0);
    locate_cursor(5, 10, 0, 0, 0, 3);
    print("Score: 1");
    locate_cursor(1, 1, 0, 0, 0, 3);
    print("Title");
    EXPECT_EQ(wait_for_key(), "         Score: 1\nTitle");
    locate_cursor(5, 17, 0, 0, 0, 3);
    print("2");
    locate_cursor(1, 6, 0, 0, 0, 3);
    EXPECT_EQ(wait_for_key(), "         Score: 1\nTitle\n         Score: 2\n");
    clear_screen(0, 0, 0);
    EXPECT_EQ(wait_for_key(), "         Score: 1\nTitle\n         Score: 2\n");
    locate_cursor(3, 1, 0, 0, 0, 3);
    print("Game over");
    locate_cursor(20, 1, 0, 0, 0, 3);
    EXPECT_EQ(finish(), "         Score: 1\nTitle\n         Score: 2\nGame over\n");
}

// END's prompt: the last row cleared by a line end in a one-row view writes no blank line.
TEST_F(Transcript, TheEndPromptFollowsTheLastLine) {
    line("Bye!");
    set_text_view(25, 25, 3);
    line("");
    print("Press any key to continue");
    EXPECT_EQ(wait_for_key(), "Bye!\nPress any key to continue");
    EXPECT_EQ(finish(), "Bye!\nPress any key to continue\n");
}

TEST_F(Transcript, LinesOfItsOwnSuchAsTheDialogsQuestion) {
    print("Guess #1? ");
    transcript_write_line("Error 5 in line 3: Illegal function call. Continue (Y/N)?", true);
    transcript_write_line(" y");
    EXPECT_EQ(finish(), "Guess #1?\nError 5 in line 3: Illegal function call. Continue (Y/N)? y\n");
}

TEST_F(Transcript, AnOutputThatGoesAwayIsToldOnceAndDropped) {
    line("one");
    transcript_flush();
    sink_open = false;
    line("two");
    print("prompt? ");
    wait_for_key();
    line("three");
    finish();
    EXPECT_EQ(gone_calls, 1);
    sink_open = true;
    line("four");
    finish();
    EXPECT_EQ(written, "one\n");
}

}  // namespace
