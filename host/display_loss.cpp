// The end of the process when the X server goes away: files closed, one line, exit code 1.
#include "host/private/display_loss.h"

#include <string>

#include "host/host.h"
#include "platform/platform.h"

namespace {

// Nothing here may touch an X connection: they all died with the server.
void end_after_display_loss() {
    write_to_stderr(program_short_name() + ": the connection to the X display was lost\n");
    finish_shutdown(1);  // closes the files once, whichever way out started first
}

}  // namespace

void install_display_loss_handler() { set_display_lost_handler(end_after_display_loss); }
