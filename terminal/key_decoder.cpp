// KeyDecoder: terminal input bytes (escape sequences, UTF-8, control codes) to the runtime's keys.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "display/fonts.h"
#include "input/keyboard.h"
#include "terminal/terminal.h"

namespace {

constexpr int32_t kF1 = 0x3B00, kF11 = 0x8500, kF12 = 0x8600;
constexpr int32_t kUp = 0x4800, kDown = 0x5000, kRight = 0x4D00, kLeft = 0x4B00;
constexpr int32_t kHome = 0x4700, kEnd = 0x4F00, kIns = 0x5200, kDel = 0x5300;
constexpr int32_t kPgUp = 0x4900, kPgDn = 0x5100;
// A sequence longer than this is garbage, not a key still arriving.
constexpr size_t kLongestSequence = 32;
constexpr std::string_view kPasteStart = "\x1b[200~", kPasteEnd = "\x1b[201~";

enum class Parse { Done, Wait, Bad };

int32_t f_key(int32_t n) { return n <= 10 ? kF1 + (n - 1) * 256 : (n == 11 ? kF11 : kF12); }

// The key of a "CSI n ~" sequence (VT220 and xterm numbering), 0 when unknown.
int32_t tilde_key(int32_t n) {
    switch (n) {
        case 1:
        case 7:
            return kHome;
        case 2:
            return kIns;
        case 3:
            return kDel;
        case 4:
        case 8:
            return kEnd;
        case 5:
            return kPgUp;
        case 6:
            return kPgDn;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return f_key(n - 10);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return f_key(n - 11);
        case 23:
        case 24:
            return f_key(n - 12);
        default:
            return 0;
    }
}

// The key of a final letter after CSI or SS3, 0 when unknown.
int32_t letter_key(char c) {
    switch (c) {
        case 'A':
            return kUp;
        case 'B':
            return kDown;
        case 'C':
            return kRight;
        case 'D':
            return kLeft;
        case 'H':
            return kHome;
        case 'F':
            return kEnd;
        case 'P':
            return kF1;
        case 'Q':
            return f_key(2);
        case 'R':
            return f_key(3);
        case 'S':
            return f_key(4);
        default:
            return 0;
    }
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
uint8_t modifiers_of(int32_t parameter) {
    return parameter >= 2 && parameter <= 16 ? static_cast<uint8_t>((parameter - 1) & 7) : 0;
}

// A control byte or a printable ASCII character as a key; code 0 when it stands for none.
TermKey byte_key(uint8_t b) {
    if (b == 3) return {kKeyBreak, 0};
    if (b == 13 || b == 10) return {13, 0};
    if (b == 9 || b == 27) return {b, 0};
    if (b == 8 || b == 127) return {8, 0};
    if (b >= 1 && b <= 26) return {'a' + b - 1, kModCtrl};
    if (b < 32) return {0, 0};
    return {b, 0};
}

void emit(std::vector<TermKey>& out, TermKey key) {
    if (key.code != 0) out.push_back(key);
}

// CSI parameters and final byte, starting after "ESC [".
Parse parse_csi(const std::string& s, size_t& used, std::vector<TermKey>& out) {
    if (s.size() > 2 && s[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A..E
        if (s.size() < 4) return Parse::Wait;
        used = 4;
        if (s[3] >= 'A' && s[3] <= 'E') emit(out, {f_key(s[3] - 'A' + 1), 0});
        return Parse::Done;
    }
    size_t i = 2;
    while (i < s.size() && static_cast<uint8_t>(s[i]) >= 0x20 && static_cast<uint8_t>(s[i]) <= 0x3F)
        ++i;
    if (i == s.size()) return s.size() > kLongestSequence ? Parse::Bad : Parse::Wait;
    const uint8_t final_byte = static_cast<uint8_t>(s[i]);
    used = i + 1;
    if (final_byte < 0x40 || final_byte > 0x7E) return Parse::Bad;
    const std::string params = s.substr(2, i - 2);
    const int32_t first = params.empty() ? 1 : std::atoi(params.c_str());
    const size_t semicolon = params.find(';');
    const uint8_t mods = semicolon == std::string::npos
                             ? 0
                             : modifiers_of(std::atoi(params.c_str() + semicolon + 1));
    if (final_byte == 'P' && params.empty()) {
        emit(out, {kKeyPause, 0});  // the Linux console's Pause key; xterm's F1 is SS3 P
    } else if (final_byte == '~') {
        emit(out, {tilde_key(first), mods});
    } else if (final_byte == 'Z') {
        emit(out, {9, kModShift});
    } else {
        emit(out, {letter_key(static_cast<char>(final_byte)), mods});
    }
    return Parse::Done;
}

// A UTF-8 character as its code page 437 code; characters outside the code page are dropped.
Parse parse_utf8(const std::string& s, size_t& used, std::vector<TermKey>& out) {
    const uint8_t lead = static_cast<uint8_t>(s[0]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead >= 0xF8) return used = 1, Parse::Bad;
    uint32_t code_point = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if (i >= s.size()) return Parse::Wait;
        const uint8_t b = static_cast<uint8_t>(s[i]);
        if ((b & 0xC0) != 0x80) return used = i, Parse::Bad;
        code_point = code_point << 6 | (b & 0x3F);
    }
    used = length;
    const int32_t code = code_point >= 0x80 ? codepage_find(static_cast<int32_t>(code_point)) : 0;
    if (code >= 0x80) out.push_back({code, 0});
    return Parse::Done;
}

// One key (or one piece of garbage) from the front of s.
Parse parse_one(const std::string& s, size_t& used, std::vector<TermKey>& out) {
    const uint8_t b = static_cast<uint8_t>(s[0]);
    if (b >= 0x80) return parse_utf8(s, used, out);
    if (b != 27) return used = 1, emit(out, byte_key(b)), Parse::Done;
    if (s.size() < 2) return Parse::Wait;
    if (s[1] == '[') return parse_csi(s, used, out);
    if (s[1] == 'O') {
        if (s.size() < 3) return Parse::Wait;
        used = 3;
        emit(out, {letter_key(s[2]), 0});
        return Parse::Done;
    }
    used = s[1] == 27 ? 1 : 2;  // ESC ESC: the first one was a lone Escape
    TermKey key = s[1] == 27 ? TermKey{27, 0} : byte_key(static_cast<uint8_t>(s[1]));
    if (s[1] != 27) key.mods |= kModAlt;
    emit(out, key);
    return Parse::Done;
}

}  // namespace

bool KeyDecoder::take_pasted_bytes(std::vector<TermKey>& out) {
    const size_t end = pending_.find(kPasteEnd);
    if (end == std::string::npos) {
        // All but what may be the start of the end marker.
        const size_t keep = std::min(pending_.size(), kPasteEnd.size() - 1);
        paste_.append(pending_, 0, pending_.size() - keep);
        pending_.erase(0, pending_.size() - keep);
        return false;
    }
    paste_.append(pending_, 0, end);
    pending_.erase(0, end + kPasteEnd.size());
    pasting_ = false;
    pastes_.push_back(std::move(paste_));
    paste_.clear();
    out.push_back({kPastedText, 0});
    return true;
}

std::string KeyDecoder::take_paste() {
    if (pastes_.empty()) return {};
    std::string text = std::move(pastes_.front());
    pastes_.erase(pastes_.begin());
    return text;
}

void KeyDecoder::feed(const uint8_t* bytes, size_t count, std::vector<TermKey>& out) {
    pending_.append(reinterpret_cast<const char*>(bytes), count);
    while (!pending_.empty()) {
        if (pasting_ && !take_pasted_bytes(out)) return;
        if (pending_.starts_with(kPasteStart)) {
            pending_.erase(0, kPasteStart.size());
            pasting_ = true;
            continue;
        }
        if (pending_.empty()) return;
        size_t used = 0;
        const Parse result = parse_one(pending_, used, out);
        if (result == Parse::Wait) return;
        if (result == Parse::Bad && used == 0) used = pending_.size();
        pending_.erase(0, used);
    }
}

void KeyDecoder::flush(std::vector<TermKey>& out) {
    if (pasting_) return;
    if (pending_ == "\x1b") {
        out.push_back({27, 0});
    } else if (pending_ == "\x1b[" || pending_ == "\x1bO") {
        out.push_back({static_cast<uint8_t>(pending_[1]), kModAlt});
    }
    pending_.clear();
}
