// Copy, paste and screenshots: the selection's text goes to the clipboard thread, pasted text
// into the key feed, which types it as fast as the program takes keys.
#include "host/private/window_commands.h"

#include "display/page_snapshot.h"
#include "display/screenshot.h"
#include "display/selection.h"
#include "input/key_feed.h"
#include "input/pasted_text.h"
#include "platform/clipboard.h"

namespace {

constexpr int kPageWaitMs = 200;

// On the clipboard thread.
void type_pasted_text(const std::string& utf8) { key_feed_push(keys_of_pasted_text(utf8)); }

}  // namespace

void run_window_command(WindowCommand command) {
    switch (command) {
        case WindowCommand::Screenshot:
            take_screenshot();
            break;
        case WindowCommand::PastePrimary:
        case WindowCommand::PasteClipboard:
            clipboard_request(command == WindowCommand::PastePrimary, type_pasted_text);
            break;
        case WindowCommand::Nothing:
            break;
    }
}

void copy_selection() {
    const CellRect cells = selection_end();
    PageSnapshot page;
    if (cells.empty() || !take_page_snapshot(&page, kPageWaitMs) || page.columns == 0) return;
    clipboard_offer(page.text(cells.column1, cells.row1, cells.column2, cells.row2));
}
