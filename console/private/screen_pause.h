// The pause handshake with the frame producer around a rebuild of the screen pages.
#pragma once

// Asks the producer to pause and waits until it has (only once the display runs automatically);
// returns whether a pause was taken. Parks the program thread if the process is ending.
bool pause_display_for_rebuild();
// Ends a rebuild: the next frame is drawn in full, and a pause taken is lifted.
void resume_display_after_rebuild(bool paused);
