// State shared by the plain front-end's files.
#pragma once

#include <atomic>

// Set by the reader once standard input has ended and its last keys are in the feed; read by
// the program thread's key waits and the dialog.
extern std::atomic<bool> plain_input_ended;
// Makes the error dialog and the other message boxes lines of text. Start-up.
void install_plain_dialog();
