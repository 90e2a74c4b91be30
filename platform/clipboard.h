// The desktop's PRIMARY and CLIPBOARD selections, served and read on a thread of their own
// with its own X connection (the window's connection belongs to freeglut's loop).
#pragma once

#include <string>

// Opens the connection and starts the thread. The window thread, once; false without a
// display (the calls below then do nothing).
bool clipboard_start(const std::string& display_name);
// Ends the thread and closes its connection, before the server goes away. Tests.
void clipboard_stop();
// Owns PRIMARY and CLIPBOARD with this UTF-8 text, which other programs then paste. Any thread.
void clipboard_offer(const std::string& utf8);
// Asks the owner of PRIMARY (primary) or CLIPBOARD for its text as UTF-8; on_text gets it on
// the clipboard thread, or is not called when there is none (no owner, no text, no answer
// within two seconds). Any thread.
void clipboard_request(bool primary, void (*on_text)(const std::string& utf8));
