// A translated routine for the keyboard tests, chosen by its command line:
//   input  - INPUT a string, echo it in brackets, INPUT a SINGLE, print it; repeats
//   count  - prints a growing counter on row 1 every 50 ms (for Pause)
//   tally  - INPUT strings for ever; after each, "Got" with the lines, characters and the sum
//            of the character codes so far (for pasted text)
#include "console/console.h"
#include "host/host.h"
#include "numbers/numbers.h"
#include "program/frame.h"
#include "program/statements.h"
#include "strings/strings.h"
#include "tests/programs/command_line.h"

namespace {

void input_routine(int32_t mark) {
    string_desc* text = new_string_variable();
    float* number = new_single_variable();
    for (;;) {
        checkpoint_if_needed(1);
        PrintStatement(mark).text("Text");
        checkpoint_if_needed(1);
        input_string_variable(text, mark);
        checkpoint_if_needed(1);
        PrintStatement(mark).text("[").item(text).text("]").end_line();
        checkpoint_if_needed(2);
        PrintStatement(mark).text("Number");
        checkpoint_if_needed(2);
        input_single_variable(number, mark);
        checkpoint_if_needed(2);
        PrintStatement(mark).text("=").number(*number).end_line();
        checkpoint_if_needed(2);
    }
}

void count_routine(int32_t mark) {
    float* counter = new_single_variable();
    for (;;) {
        checkpoint_if_needed(1);
        locate_cursor(1, 1, 0, 0, 0, 3);
        checkpoint_if_needed(1);
        PrintStatement(mark).text("Count").number(*counter).end_line();
        checkpoint_if_needed(1);
        *counter += 1;
        checkpoint_if_needed(2);
        delay_seconds(0.05);
        checkpoint_if_needed(2);
    }
}

void tally_routine(int32_t mark) {
    string_desc* text = new_string_variable();
    float* lines = new_single_variable();
    float* characters = new_single_variable();
    float* code_sum = new_single_variable();
    for (;;) {
        checkpoint_if_needed(1);
        input_string_variable(text, mark);
        checkpoint_if_needed(2);
        *lines += 1;
        *characters += static_cast<float>(text->len);
        for (int32_t i = 0; i < text->len; ++i) *code_sum += static_cast<uint8_t>(text->chars[i]);
        checkpoint_if_needed(3);
        PrintStatement(mark).text("Got").number(*lines).number(*characters).number(*code_sum).end_line();
    }
}

void input_demo_routine() {
    routine_entry();
    const int32_t mark = temp_top;
    if (command_is(mark, "count")) {
        count_routine(mark);
    }
    if (command_is(mark, "tally")) tally_routine(mark);
    input_routine(mark);
}

}  // namespace

int main(int argc, char** argv) { return run_program(argc, argv, input_demo_routine); }
