// The terminal front-end: the visible text page drawn with ANSI sequences, keys from raw input.
//
// Threads: terminal_open and run_terminal run on the main thread, which reads the keys for good;
// terminal_present runs on the refresh thread; the error dialog runs on the thread that raises
// it. Painting is serialised inside; the terminal is given back by process_exit, atexit and the
// signal handlers, whichever comes first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Raw mode, the alternate screen, the restore hooks, the dialog. Main thread, before the threads.
void terminal_open();
// Reads and delivers keys until the process ends. Main thread; never returns.
void run_terminal(int argc, char** argv);
// Shows the visible page: only the cells that changed, in one write. Refresh thread.
void terminal_present();
// Gives the terminal back its mode, the normal screen, the cursor and the colours. Any thread
// or a signal handler (async-signal-safe); only the first call does anything.
void terminal_restore();
// After the process's last exit step, print the last page as plain UTF-8 text. Start-up.
void set_final_screen_copy(bool on);

// How many colours the terminal shows, from COLORTERM and TERM.
enum class ColourDepth { Ansi16, Palette256, TrueColour };
ColourDepth colour_depth_from(const char* colorterm, const char* term);
// The SGR parameters for a 0xRRGGBB colour as foreground or background, such as "38;2;1;2;3".
std::string colour_parameters(uint32_t rgb, bool background, ColourDepth depth);
// The nearest of the xterm 256 colours 16-255 (the 16 below follow the user's theme).
int32_t nearest_256(uint32_t rgb);

// One terminal cell: a Unicode glyph and its colours as 0xRRGGBB.
struct TermCell {
    uint32_t glyph = ' ';
    uint32_t fg = 0xAAAAAA, bg = 0;
    bool operator==(const TermCell&) const = default;
};
enum class CursorShape { Hidden, Block, Underline };
struct TermGrid {
    int32_t columns = 0, rows = 0;
    std::vector<TermCell> cells;                // rows x columns
    int32_t cursor_column = 0, cursor_row = 0;  // 0-based
    CursorShape cursor = CursorShape::Hidden;
};
// The bytes that turn the screen showing `before` into `after`: moves, colours and UTF-8 glyphs
// for the changed cells only, then the cursor. `before` of another size is redrawn in full.
std::string paint_changes(const TermGrid& before, const TermGrid& after, ColourDepth depth);
// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, uint32_t code_point);

// A key as the terminal sent it: the runtime's key code (a character 1-255, a scan code x 256,
// or kKeyBreak) and the modifiers held with it.
inline constexpr uint8_t kModShift = 1, kModAlt = 2, kModCtrl = 4;
// Not a key: a bracketed paste ended here; its text is taken with KeyDecoder::take_paste.
inline constexpr int32_t kPastedText = -2;
struct TermKey {
    int32_t code;
    uint8_t mods;
    bool operator==(const TermKey&) const = default;
};

// Turns the terminal's input bytes into keys: escape sequences of xterm, VT220, the Linux
// console, tmux and screen, UTF-8 characters as code page 437, control codes, and bracketed
// pastes (ESC [ 200 ~ text ESC [ 201 ~) as their text.
class KeyDecoder {
  public:
    // Decodes what it can; an unfinished sequence waits for more bytes or for flush.
    void feed(const uint8_t* bytes, size_t count, std::vector<TermKey>& out);
    // The time-out passed: what waits is taken as typed (a lone Escape, Alt+[) or dropped.
    // A paste under way waits for its end however long it takes.
    void flush(std::vector<TermKey>& out);
    bool waiting() const { return !pending_.empty() && !pasting_; }
    // The text of the oldest paste whose kPastedText was handed out, as the terminal sent it.
    std::string take_paste();

  private:
    // Inside a paste: its bytes go to paste_ up to the end marker. True when it ended.
    bool take_pasted_bytes(std::vector<TermKey>& out);

    std::string pending_;
    bool pasting_ = false;
    std::string paste_;                // the paste under way
    std::vector<std::string> pastes_;  // ended, not yet taken
};
