// A serial port's settings from its name: COMn: speed, parity, data bits, stop bits and options.
#include <cstdlib>
#include <string>
#include <vector>

#include "files/private/serial.h"

namespace {

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// An item is upper-case letters optionally followed by digits; the number is -1 when it has
// none and -2 when it is too large to hold.
bool split_item(const std::string& item, std::string* word, int64_t* number) {
    // The index stops where the letters end: CS500 splits into CS and 500, 9600 into an empty word
    // and 9600, N into N and -1.
    size_t i = 0;
    while (i < item.size() && is_upper(item[i])) ++i;
    *word = item.substr(0, i);
    if (i == item.size()) {
        *number = -1;
        return true;
    }
    int64_t value = 0;
    for (; i < item.size(); ++i) {
        if (!is_digit(item[i])) return false;  // a lower-case letter, a letter after a digit
        // Once the value passes 100000000 it stops growing, so a long run of digits cannot
        // overflow, while the loop still checks the characters that remain.
        value = value > 100000000 ? value : value * 10 + (item[i] - '0');
    }
    *number = value > 100000000 ? -2 : value;
    return true;
}

// Empty items are kept because an item's index decides its meaning: 9600,,8 gives three items, and
// an empty text gives one empty item.
std::vector<std::string> split_commas(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // With no comma left, npos minus start still exceeds what remains, so substr takes the
        // rest of the text.
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return items;
        start = comma + 1;
    }
}

// The options that may stand anywhere; each once.
struct option_seen {
    bool rs, asc, bin, lf, tb, rb, cd, cs, ds, op;
};

// One option word with its number; false when it is not an option or is malformed.
bool take_option(const std::string& word, int64_t number, option_seen* seen, serial_settings* out,
                 bool* lf_given) {
    struct Flag {
        const char* word;
        bool option_seen::*seen;
        bool takes_number;
    };
    static const Flag flags[] = {
        {"RS", &option_seen::rs, false},   {"ASC", &option_seen::asc, false},
        {"BIN", &option_seen::bin, false}, {"LF", &option_seen::lf, false},
        {"TB", &option_seen::tb, true},    {"RB", &option_seen::rb, true}};
    for (const Flag& flag : flags) {
        if (word != flag.word) continue;
        // Refuses a repeated word, a number on a word that takes none, and a number too large to
        // hold. TB and RB pass with or without a number, and that number is not stored.
        if (seen->*flag.seen || (!flag.takes_number && number != -1) || number == -2) return false;
        seen->*flag.seen = true;
        if (word == "RS") out->rts_off = 1;
        if (word == "ASC") out->ascii = 1;
        if (word == "LF") *lf_given = true;
        return true;
    }
    struct Timed {
        const char* word;
        bool option_seen::*seen;
        uint16_t serial_settings::*value;
        uint16_t alone;
    };
    static const Timed timed[] = {{"CD", &option_seen::cd, &serial_settings::cd, 0},
                                  {"CS", &option_seen::cs, &serial_settings::cs, 1000},
                                  {"DS", &option_seen::ds, &serial_settings::ds, 1000},
                                  {"OP", &option_seen::op, &serial_settings::op, 10000}};
    for (const Timed& t : timed) {
        if (word != t.word) continue;
        // The -2 needs its own test: it is below the upper bound and would otherwise be taken for
        // a missing number.
        if (seen->*t.seen || number > 65535 || number == -2) return false;
        seen->*t.seen = true;
        // A negative number can only be -1 here, the bare word: CS stores 1000, while CS0 stores
        // 0.
        out->*t.value = static_cast<uint16_t>(number < 0 ? t.alone : number);
        return true;
    }
    return false;
}

// The list must match the two tables in take_option. A word missing here is parsed as a position
// instead, and a word missing there is refused.
bool is_option_word(const std::string& word) {
    static const char* const words[] = {"RS", "ASC", "BIN", "LF", "TB",
                                        "RB", "CD",  "CS",  "DS", "OP"};
    for (const char* w : words) {
        if (word == w) return true;
    }
    return false;
}

// Positions 1-4; false when the value is not one the position takes.
bool take_position(size_t index, const std::string& item, const std::string& word, int64_t number,
                   serial_settings* out, bool* stop_given) {
    switch (index) {
        case 0:
            // This also turns away -2, so an accepted speed lies in 1 to 100000000 and fits the
            // cast.
            if (!word.empty() || number < 1) return false;
            out->speed = static_cast<uint32_t>(number);
            return true;
        case 1: {
            if (number != -1) return false;
            static const char* const parities[] = {"N", "E", "O", "S", "M", "PE"};
            for (const char* p : parities) {
                if (word == p) {
                    out->parity = word == "PE" ? 'P' : word[0];
                    return true;
                }
            }
            return false;
        }
        case 2:
            if (!word.empty() || number < 5 || number > 8) return false;
            out->data_bits = static_cast<uint8_t>(number);
            return true;
        default:
            *stop_given = true;
            // One and a half stop bits are written 1.5; the UART sends them with 5 data bits.
            if (item == "1.5") return out->stop_halves = 3, true;
            if (!word.empty() || (number != 1 && number != 2)) return false;
            // Stop bits are counted in halves so that 1.5 stays an integer: 1 is stored as 2, 1.5
            // as 3 and 2 as 4.
            out->stop_halves = static_cast<uint8_t>(number * 2);
            return true;
    }
}

}  // namespace

// The port number may not start with 0, and at least one character must follow the colon:
// COM1:9600 and com1:, pass, COM1: and COM01:9600 do not.
bool is_serial_name(const std::string& name) {
    // The length test comes first so that the four fixed indexes exist. Setting bit 0x20 folds
    // upper case to lower.
    if (name.size() < 6 || (name[0] | 0x20) != 'c' || (name[1] | 0x20) != 'o' ||
        (name[2] | 0x20) != 'm' || name[3] < '1' || name[3] > '9') {
        return false;
    }
    size_t i = 4;
    while (i < name.size() && is_digit(name[i])) ++i;
    return i + 1 < name.size() && name[i] == ':';
}

// Defaults go in first, then each item overwrites its own field, and the values that depend on
// several items are worked out after the loop. On false, out may hold a partly filled result.
bool parse_serial_settings(const std::string& name, serial_settings* out) {
    *out = serial_settings{};
    const size_t colon = name.find(':');
    // A colon at index 7 at most leaves four digits or fewer, so atoi stays in range before the
    // check against 255.
    if (!is_serial_name(name) || colon > 7) return false;
    out->port = std::atoi(name.substr(3, colon - 3).c_str());
    if (out->port < 1 || out->port > 255) return false;
    out->speed = 300;
    out->parity = 'E';
    out->data_bits = 7;
    out->cs = 1000;
    out->ds = 1000;
    option_seen seen{};
    bool stop_given = false, lf_given = false, op_given = false;
    const std::vector<std::string> items = split_commas(name.substr(colon + 1));
    for (size_t index = 0; index < items.size(); ++index) {
        const std::string& item = items[index];
        if (item.empty()) continue;  // the default of the position
        std::string word;
        int64_t number = -1;
        // The point in 1.5 would make split_item fail, so this one item goes to take_position
        // whole, with an empty word and -1.
        const bool stop_bits = index == 3 && item == "1.5";
        if (!stop_bits && !split_item(item, &word, &number)) return false;
        // An option uses up the position it stands in: in 9600,RS,8 the parity keeps its default E
        // and 8 is still the data bits. From the fifth item on, only options or empty items are
        // accepted.
        if (!stop_bits && is_option_word(word)) {
            if (word == "OP") op_given = true;
            if (!take_option(word, number, &seen, out, &lf_given)) return false;
        } else if (index >= 4 || !take_position(index, item, word, number, out, &stop_given)) {
            return false;
        }
    }
    // The default needs the final speed and data bits: up to 110 it is 1.5 stop bits with 5 data
    // bits and 2 otherwise, and above 110 it is 1.
    if (!stop_given) out->stop_halves = out->speed <= 110 ? (out->data_bits == 5 ? 3 : 4) : 2;
    // LF counts only together with ASC, and deciding it here lets the two come in either order.
    out->line_feed = lf_given && out->ascii;
    if (!op_given) {
        // Without OP, the value is ten times the larger of CD and DS: 1000 gives 10000, and 7000
        // gives 70000, which is cut to 65535 to fit the field.
        const uint32_t op = 10u * (out->cd > out->ds ? out->cd : out->ds);
        out->op = static_cast<uint16_t>(op > 65535 ? 65535 : op);
    }
    return true;
}

// An environment variable for the port replaces the default path, and an empty one counts as
// unset. Ports count from 1 and ttyS devices from 0, so port 3 gives /dev/ttyS2 unless
// KELDORA_COM3 is set.
std::string serial_device(int32_t port) {
    const std::string variable = "KELDORA_COM" + std::to_string(port);
    const char* chosen = std::getenv(variable.c_str());
    if (chosen && *chosen) return chosen;
    return "/dev/ttyS" + std::to_string(port - 1);
}
