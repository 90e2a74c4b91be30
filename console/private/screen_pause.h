// The pause around a rebuild of the screen pages.
#pragma once

// Stops new page reads on other threads and waits until those under way have ended (once the
// display threads run); returns whether a pause was taken. Parks the program thread if the
// process is ending.
bool pause_display_for_rebuild();
// Ends a rebuild: the next frame is drawn in full, and a pause taken is lifted.
void resume_display_after_rebuild(bool paused);
