// The screenshot key's work: the frame on show as a PNG and the page as UTF-8 text.
#pragma once

#include <string>

// Writes <name>-<date>-<time>.png (the frame the window shows) and .txt (the page's characters,
// when the screen is a text page) into the pictures folder, else the current folder, else the
// home folder, and names them in one line on standard error. Window thread.
void take_screenshot();

// The files written by the last take_screenshot, for tests; empty before the first.
struct ScreenshotFiles {
    std::string png, text;
};
ScreenshotFiles last_screenshot_files();
