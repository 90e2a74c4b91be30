// A translated routine for the mouse tests: shows the mouse's text cell, its buttons, the wheel
// notches and the raw movement summed so far, redrawn whenever a message arrives.
#include "console/console.h"
#include "display/mouse.h"
#include "host/host.h"
#include "numbers/numbers.h"
#include "program/frame.h"
#include "program/statements.h"
#include "strings/strings.h"

namespace {

// One MouseView lives for the whole run: the routine folds every waiting message into it, then
// draws it as five rows. Position and buttons hold the latest state, while wheel, movement and the
// message count keep growing.
struct MouseView {
    float column = 0, row = 0;
    float left = 0, middle = 0, right = 0;
    float wheel = 0, moved_x = 0, moved_y = 0;
    float messages = 0;
};

void take_message(MouseView* view) {
    view->column = static_cast<float>(mouse_x());
    view->row = static_cast<float>(mouse_y());
    // The sign is flipped, so a button reported as -1 shows as 1. Button 2 is the right one and 3
    // the middle.
    view->left = static_cast<float>(-mouse_button(1));
    view->right = static_cast<float>(-mouse_button(2));
    view->middle = static_cast<float>(-mouse_button(3));
    // These are amounts per message, so each message must be added exactly once or the sums drift.
    view->wheel += static_cast<float>(mouse_wheel());
    view->moved_x += static_cast<float>(mouse_move_x());
    view->moved_y += static_cast<float>(mouse_move_y());
    view->messages += 1;
}

void show(const MouseView& view, int32_t mark) {
    // Rows are overwritten without clearing; the trailing blanks wipe digits left when a number
    // gets shorter, as from 80 to 9.
    locate_cursor(1, 1, 0, 0, 0, 3);
    PrintStatement(mark).text("Col").number(view.column).text("Row").number(view.row).text("    ").end_line();
    PrintStatement(mark).text("Left").number(view.left).text("Middle").number(view.middle).text("Right")
        .number(view.right).end_line();
    PrintStatement(mark).text("Wheel").number(view.wheel).text("    ").end_line();
    PrintStatement(mark).text("Moved").number(view.moved_x).text("by").number(view.moved_y).text("    ").end_line();
    PrintStatement(mark).text("Messages").number(view.messages).end_line();
}

void mouse_demo_routine() {
    routine_entry();
    const int32_t mark = temp_top;
    MouseView view;
    // Starts true so that the zeros appear before the first message.
    bool changed = true;
    for (;;) {
        checkpoint_if_needed(1);
        // Emptying the queue first means a burst of 20 messages costs one redraw, not 20.
        while (mouse_next_message()) {
            take_message(&view);
            changed = true;
        }
        checkpoint_if_needed(2);
        if (changed) show(view, mark);
        changed = false;
        checkpoint_if_needed(3);
        delay_seconds(0.01);
    }
}

}  // namespace

int main(int argc, char** argv) { return run_program(argc, argv, mouse_demo_routine); }
