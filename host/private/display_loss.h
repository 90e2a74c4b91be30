// Ending the process cleanly when the X server goes away.
#pragma once

// From then on a lost X connection closes the program's files, writes one line on stderr and
// ends the process with exit code 1. Start-up, before the first X connection opens.
void install_display_loss_handler();
