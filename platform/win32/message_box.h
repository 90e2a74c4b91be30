// The message box's side of the window's arrival.
#pragma once

// A box shown before the window existed loses the foreground to the new window: the window
// thread gives it back, so the keys still answer the box. Window thread, after the window
// is shown.
void raise_open_message_box();
