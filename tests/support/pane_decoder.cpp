// Decoding of tmux's captured pane text and SGR colours into code page 437 cells.
#include "tests/support/pane_decoder.h"

#include <array>
#include <map>
#include <sstream>

#include "display/fonts.h"

namespace {

// Turns captured terminal text into a grid of character codes and text colours, then compares that
// grid with a decoded window. decode_pane walks the bytes once, carrying a Pen: escape sequences
// change it, a newline pads and ends the row, and other characters are decoded from UTF-8, mapped
// to a code and stored with the pen's colours. pane_window_difference reduces cells from both
// sides to a Look first, so that cells drawn differently but looking the same compare equal. The
// colour and character tables are built on first use, the colours before the characters.
struct Pen {
    int fg = -1, bg = -1;
};

// The ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white) as text colours.
constexpr int kAnsiToText[8] = {0, 4, 2, 6, 1, 5, 3, 7};

const std::array<uint32_t, 16>& text_colours() {
    static const std::array<uint32_t, 16> colours = [] {
        fonts_and_palettes_init();
        std::array<uint32_t, 16> rgb{};
        // The top byte is dropped so that entries compare equal to colours assembled from three
        // 8-bit channels.
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = default_palette[i] & 0xFFFFFF;
        return rgb;
    }();
    return colours;
}

// Inverts codepage_table. Codes are entered from high to low, so where several share a code point
// the lowest one overwrites the others.
const std::map<uint32_t, uint8_t>& code_by_code_point() {
    static const std::map<uint32_t, uint8_t> codes = [] {
        text_colours();  // the code page is set up with the fonts
        std::map<uint32_t, uint8_t> table;
        // 0 and 0xFF show as blanks too, but a blank reads back as the space.
        for (int code = 0xFE; code >= 1; --code) table[codepage_table[code]] = uint8_t(code);
        return table;
    }();
    return codes;
}

// A 24-bit colour must match exactly; anything else gives -1 instead of the nearest colour, so a
// wrong shade is not hidden.
int exact_text_colour(uint32_t rgb) {
    for (int i = 0; i < 16; ++i) {
        if (text_colours()[size_t(i)] == rgb) return i;
    }
    return -1;
}

// The 256-colour cube and grey ramp as xterm defines them; the nearest text colour to it.
int text_colour_of_256(int n) {
    // The first 16 entries are the ANSI colours and their bright forms: 1 becomes 4, and 9 becomes
    // 4 + 8 = 12. Expects n from 0 to 255.
    if (n < 16) return n < 8 ? kAnsiToText[n] : kAnsiToText[n - 8] + 8;
    uint32_t rgb;
    if (n >= 232) {
        // Runs from 8 at 232 to 238 at 255 in steps of 10.
        const uint32_t grey = uint32_t(8 + 10 * (n - 232));
        rgb = grey << 16 | grey << 8 | grey;
    } else {
        const int levels[6] = {0, 95, 135, 175, 215, 255};
        // The cube index is a three-digit number in base 6, red first: 196 gives 180, digits 5, 0,
        // 0, and so 0xFF0000.
        const int i = n - 16;
        rgb = uint32_t(levels[i / 36] << 16 | levels[i / 6 % 6] << 8 | levels[i % 6]);
    }
    int best = 0;
    long best_distance = -1;
    for (int c = 0; c < 16; ++c) {
        long distance = 0;
        for (int shift : {0, 8, 16}) {
            const long d =
                long(rgb >> shift & 0xFF) - long(text_colours()[size_t(c)] >> shift & 0xFF);
            distance += d * d;
        }
        // The strict comparison keeps the lower colour number on a tie; -1 marks that nothing has
        // been measured yet.
        if (best_distance < 0 || distance < best_distance) {
            best = c;
            best_distance = distance;
        }
    }
    return best;
}

// One SGR sequence's parameters applied to the pen.
void apply_sgr(const std::vector<int>& p, Pen& pen) {
    // A sequence without parameters, ESC[m, resets the pen just as 0 does.
    if (p.empty()) pen = Pen{};
    for (size_t i = 0; i < p.size(); ++i) {
        const int v = p[i];
        if (v == 0) pen = Pen{};
        else if (v >= 30 && v <= 37) pen.fg = kAnsiToText[v - 30];
        else if (v >= 90 && v <= 97) pen.fg = kAnsiToText[v - 90] + 8;
        else if (v >= 40 && v <= 47) pen.bg = kAnsiToText[v - 40];
        else if (v >= 100 && v <= 107) pen.bg = kAnsiToText[v - 100] + 8;
        else if (v == 39) pen.fg = -1;
        else if (v == 49) pen.bg = -1;
        else if ((v == 38 || v == 48) && i + 1 < p.size()) {
            int& target = v == 38 ? pen.fg : pen.bg;
            if (p[i + 1] == 5 && i + 2 < p.size()) {
                target = text_colour_of_256(p[i + 2]);
                // Skips the operands, which would otherwise be read as codes of their own: the 31
                // in 38;5;31 would set the foreground to red.
                i += 2;
            } else if (p[i + 1] == 2 && i + 4 < p.size()) {
                target = exact_text_colour(uint32_t(p[i + 2] << 16 | p[i + 3] << 8 | p[i + 4]));
                i += 4;
            }
        }
    }
}

// Reads one escape sequence at text[at] (an ESC); SGR changes the pen, others are skipped.
size_t read_escape(const std::string& text, size_t at, Pen& pen) {
    // Anything but a CSI sequence is skipped as two bytes. The result may lie past the end of the
    // text, which ends the caller's loop.
    if (at + 1 >= text.size() || text[at + 1] != '[') return at + 2;
    std::vector<int> parameters;
    int value = 0;
    bool any = false;
    size_t i = at + 2;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            any = true;
        } else if (c == ';' || c == ':') {
            parameters.push_back(value);
            value = 0;
            any = false;
        } else {
            // An omitted parameter counts as 0 once there is a separator, so ESC[;31m gives 0 and
            // 31, while ESC[m leaves the list empty.
            if (any || !parameters.empty()) parameters.push_back(value);
            if (c == 'm') apply_sgr(parameters, pen);
            return i + 1;
        }
    }
    // A sequence cut off by the end of the text is consumed without touching the pen.
    return i;
}

// Decodes one UTF-8 character at text[at]; its code point and where the next one starts.
std::pair<uint32_t, size_t> read_utf8(const std::string& text, size_t at) {
    const uint8_t lead = uint8_t(text[at]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t code_point = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : lead & 0x1F;
    // A byte below 0xC0 stands for itself, so a stray continuation byte is passed on as its own
    // value.
    if (extra == 0) code_point = lead;
    size_t i = at + 1;
    // Each further byte adds six bits: E2 96 88 gives 0x2588. A character cut off by the end of
    // the text yields the bits read so far.
    for (; extra > 0 && i < text.size(); --extra, ++i) {
        code_point = code_point << 6 | (uint8_t(text[i]) & 0x3F);
    }
    return {code_point, i};
}

uint8_t code_of(uint32_t code_point) {
    const auto& codes = code_by_code_point();
    const auto found = codes.find(code_point);
    return found == codes.end() ? uint8_t(DecodedScreen::kUnknownChar) : found->second;
}

}  // namespace

PaneScreen::PaneScreen(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(size_t(columns) * rows) {}

const PaneCell& PaneScreen::cell(int row, int column) const {
    // Cells are stored row by row. There is no range check, so callers must keep both numbers
    // between 1 and the pane's size.
    return cells_[size_t(row - 1) * columns_ + (column - 1)];
}
PaneCell& PaneScreen::cell(int row, int column) {
    return cells_[size_t(row - 1) * columns_ + (column - 1)];
}

std::string PaneScreen::trimmed_row(int row) const {
    std::string text;
    for (int column = 1; column <= columns_; ++column) text += char(cell(row, column).code);
    // For a row of spaces the search returns npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string PaneScreen::text() const {
    std::string all;
    for (int row = 1; row <= rows_; ++row) all += trimmed_row(row) + "\n";
    return all;
}

PaneScreen decode_pane(const std::string& captured, int columns, int rows) {
    PaneScreen pane(columns, rows);
    Pen pen;
    int row = 1, column = 1;
    // Pads from the current column with the pen as it stands, so it must run before row and column
    // move on. It does nothing for a full row or one below the pane.
    auto finish_row = [&] {
        for (; column <= columns && row <= rows; ++column)
            pane.cell(row, column) = {' ', int8_t(pen.fg), int8_t(pen.bg)};
    };
    for (size_t at = 0; at < captured.size();) {
        const char c = captured[at];
        if (c == '\x1b') {
            at = read_escape(captured, at, pen);
        } else if (c == '\n') {
            finish_row();
            ++row;
            column = 1;
            ++at;
        } else {
            const auto [code_point, next] = read_utf8(captured, at);
            // Characters outside the pane are dropped, but the column still advances so that the
            // rest of the row stays aligned.
            if (row <= rows && column <= columns)
                pane.cell(row, column) = {code_of(code_point), int8_t(pen.fg), int8_t(pen.bg)};
            ++column;
            at = next;
        }
    }
    // The first pass completes the row where the text ended; later passes fill whole rows with the
    // last pen colours.
    for (; row <= rows; ++row, column = 1) finish_row();
    return pane;
}

namespace {

// What a cell shows, with every one-colour cell (a blank, a full block) as a blank on its colour.
struct Look {
    uint8_t code;
    int fg, bg;
    bool operator==(const Look&) const = default;
};

Look look_of(const PaneCell& c) {
    if (c.code == ' ' || c.code == 0 || c.code == 0xFF) return {' ', -1, c.bg};
    // The window decoder reports any one-colour cell as a space with that colour as background, so
    // a full block has to become a blank on its foreground.
    if (c.code == 0xDB) return {' ', -1, c.fg};
    return {c.code, c.fg, c.bg};
}

Look look_of(const DecodedCell& c) {
    if (c.code == ' ' || c.fg < 0) return {' ', -1, c.bg};
    return {c.code, c.fg, c.bg};
}

std::string describe(const Look& look) {
    std::ostringstream out;
    // The number identifies codes that do not print; without the cast to int a uint8_t would be
    // written as a character.
    out << "'" << char(look.code) << "' (" << int(look.code) << ") " << look.fg << " on "
        << look.bg;
    return out.str();
}

}  // namespace

std::string pane_window_difference(const PaneScreen& pane, const DecodedScreen& window) {
    if (!window.valid) return "the window shows no 640 x 400 picture";
    if (pane.columns() != DecodedScreen::kColumns || pane.rows() != DecodedScreen::kRows)
        return "the pane is not 80 x 25";
    std::ostringstream out;
    int differences = 0;
    for (int row = 1; row <= DecodedScreen::kRows; ++row) {
        for (int column = 1; column <= DecodedScreen::kColumns; ++column) {
            const DecodedCell& shown = window.cell(row, column);
            const Look want = look_of(shown), got = look_of(pane.cell(row, column));
            // A cell the window decoder could not match counts as different whatever the pane
            // holds.
            if (shown.matched && want == got) continue;
            // Counting goes on after the fifth report, so seven differences give five lines and a
            // closing total of 7.
            if (++differences > 5) continue;
            out << "row " << row << " column " << column << ": window "
                << (shown.matched ? describe(want) : "unmatched") << ", terminal " << describe(got)
                << "\n";
        }
    }
    if (differences > 5) out << "... " << differences << " cells differ\n";
    return out.str();
}
