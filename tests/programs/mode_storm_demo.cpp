// A translated routine that changes the screen mode over and over while the cursor and text
// blink on the text screens: WIDTH 40, WIDTH 80, SCREEN 12, SCREEN 0, WIDTH 80, 50 and
// WIDTH 80, 25 in turn, as many changes as COMMAND$ says (10,000 without one). Then it shows
// "Done N changes" and ENDs.
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "host/control.h"
#include "host/host.h"
#include "program/frame.h"
#include "program/statements.h"
#include "strings/strings.h"

namespace {

constexpr int32_t kDefaultChanges = 10'000;
constexpr int32_t kBlinkingYellow = 16 + 14;

int32_t changes_asked() {
    const std::string text(reinterpret_cast<const char*>(command_line->chars),
                           size_t(command_line->len));
    const int32_t asked = std::atoi(text.c_str());
    return asked > 0 ? asked : kDefaultChanges;
}

void change_mode(int32_t step) {
    switch (step % 6) {
        case 0: set_width(0, 40, 0, 1); break;
        case 1: set_width(0, 80, 0, 1); break;
        case 2: set_screen_mode(12, 0, 0, 0, 0, 1); break;
        case 3: set_screen_mode(0, 0, 0, 0, 0, 1); break;
        case 4: set_width(0, 80, 50, 3); break;
        default: set_width(0, 80, 25, 3); break;
    }
}

void mode_storm_routine() {
    routine_entry();
    const int32_t mark = temp_top;
    const int32_t changes = changes_asked();
    for (int32_t step = 0; step < changes; ++step) {
        checkpoint_if_needed(1);
        change_mode(step);
        checkpoint_if_needed(2);
        // The graphics screen is only shown: drawing into it is another matter than rebuilds.
        if (step % 6 == 2) continue;
        set_colors(kBlinkingYellow, 1, 0, 3);
        checkpoint_if_needed(3);
        PrintStatement(mark).text("Blinking text, change").number(float(step + 1));
        checkpoint_if_needed(4);
        locate_cursor(0, 0, 1, 0, 0, 4);  // a visible, blinking cursor
    }
    checkpoint_if_needed(5);
    set_width(0, 80, 25, 3);
    checkpoint_if_needed(6);
    set_colors(15, 0, 0, 3);
    checkpoint_if_needed(7);
    clear_screen(0, 0, 0);
    checkpoint_if_needed(7);
    PrintStatement(mark).text("Done").number(float(changes)).text("changes");
    checkpoint_if_needed(8);
    end_program();
}

}  // namespace

int main(int argc, char** argv) { return run_program(argc, argv, mode_storm_routine); }
