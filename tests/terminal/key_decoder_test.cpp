// KeyDecoder: the byte sequences of the usual terminals against the runtime's key codes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "display/fonts.h"
#include "input/keyboard.h"
#include "terminal/terminal.h"

namespace {

// Feeds raw terminal bytes to a KeyDecoder and compares the complete list of keys that comes out.
// The table test goes through decode, which gives each case a fresh decoder, so no state passes
// between cases. The other tests hold a decoder themselves, because they check what it keeps from
// one feed to the next and what a flush settles. Pasted text is fetched separately through
// take_paste, with a kPastedText key marking its place among the keys.
std::vector<TermKey> decode(const std::string& bytes, bool flush = true) {
    KeyDecoder decoder;
    std::vector<TermKey> keys;
    decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), keys);
    // A trailing ESC could be a key or the start of a sequence; the flush decides it, so "\x1b"
    // alone gives key 27.
    if (flush) decoder.flush(keys);
    return keys;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<TermKey> keys;
};

// Joined with | when several are held. xterm sends 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl,
// so the 7 in ESC[1;7A is 1 + 2 + 4 and expects C | A.
constexpr uint8_t S = kModShift, A = kModAlt, C = kModCtrl;

TEST(KeyDecoder, SequencesOfTheUsualTerminals) {
    fonts_and_palettes_init();
    // Arrow and function keys expect their PC scan code in the high byte and zero in the low one:
    // Up is 0x48, so 0x4800. Characters beyond ASCII expect their code page 437 byte: e2 95 94 is
    // U+2554, which is 0xC9 there, while the euro sign has no place in it and gives no key.
    const Case cases[] = {
        {"letters and digits", "a1Z", {{'a', 0}, {'1', 0}, {'Z', 0}}},
        {"Enter as CR and LF", "\r\n", {{13, 0}, {13, 0}}},
        {"Backspace as DEL and BS", "\x7f\b", {{8, 0}, {8, 0}}},
        {"Tab and Shift+Tab", "\t\x1b[Z", {{9, 0}, {9, S}}},
        {"Ctrl+C is Break", "\x03", {{kKeyBreak, 0}}},
        {"Ctrl+A", "\x01", {{'a', C}}},
        {"Ctrl+S and Ctrl+Q stay keys of the program", "\x13\x11", {{'s', C}, {'q', C}}},
        {"Pause of the Linux console", "\x1b[P", {{kKeyPause, 0}}},
        {"Ctrl+F1 of xterm", "\x1b[1;5P", {{0x3B00, C}}},
        {"NUL is dropped", std::string("\0x", 2), {{'x', 0}}},
        {"xterm arrows",
         "\x1b[A\x1b[B\x1b[C\x1b[D",
         {{0x4800, 0}, {0x5000, 0}, {0x4D00, 0}, {0x4B00, 0}}},
        {"application arrows", "\x1bOA\x1bOD", {{0x4800, 0}, {0x4B00, 0}}},
        {"Home End xterm", "\x1b[H\x1b[F", {{0x4700, 0}, {0x4F00, 0}}},
        {"Home End VT220", "\x1b[1~\x1b[4~", {{0x4700, 0}, {0x4F00, 0}}},
        {"Home End rxvt", "\x1b[7~\x1b[8~", {{0x4700, 0}, {0x4F00, 0}}},
        {"Ins Del PgUp PgDn",
         "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
         {{0x5200, 0}, {0x5300, 0}, {0x4900, 0}, {0x5100, 0}}},
        {"F1-F4 SS3",
         "\x1bOP\x1bOQ\x1bOR\x1bOS",
         {{0x3B00, 0}, {0x3C00, 0}, {0x3D00, 0}, {0x3E00, 0}}},
        {"F1 F5 Linux console", "\x1b[[A\x1b[[E", {{0x3B00, 0}, {0x3F00, 0}}},
        {"F5-F12",
         "\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~",
         {{0x3F00, 0}, {0x4000, 0}, {0x4400, 0}, {0x8500, 0}, {0x8600, 0}}},
        {"Shift+F3 and Ctrl+F5", "\x1b[1;2R\x1b[15;5~", {{0x3D00, S}, {0x3F00, C}}},
        {"Ctrl+Alt+Up", "\x1b[1;7A", {{0x4800, C | A}}},
        {"Alt+x", "\x1bx", {{'x', A}}},
        {"lone Escape after the time-out", "\x1b", {{27, 0}}},
        {"Escape Escape", "\x1b\x1b", {{27, 0}, {27, 0}}},
        {"UTF-8 box drawing and e acute", "\xe2\x95\x94\xc3\xa9", {{0xC9, 0}, {0x82, 0}}},
        {"UTF-8 outside the code page", "\xe2\x82\xac", {}},
        {"invalid UTF-8", "\xc3x\xff", {{'x', 0}}},
        {"unknown sequence", "\x1b[99~q", {{'q', 0}}},
        {"overlong sequence ends at its final byte",
         "\x1b[" + std::string(40, '1') + "xq",
         {{'q', 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
    }
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWaitsForItsEnd) {
    KeyDecoder decoder;
    std::vector<TermKey> keys;
    // ESC[1 may still become Home (ESC[1~) or an arrow with a modifier, so no key can be given
    // yet.
    decoder.feed(reinterpret_cast<const uint8_t*>("\x1b[1"), 3, keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(decoder.waiting());
    decoder.feed(reinterpret_cast<const uint8_t*>(";5A"), 3, keys);
    EXPECT_EQ(keys, (std::vector<TermKey>{{0x4800, kModCtrl}}));
    EXPECT_FALSE(decoder.waiting());

    // A sequence that grows past any real key's length is dropped without waiting for more.
    keys.clear();
    const std::string overlong = "\x1b[" + std::string(40, '1');
    decoder.feed(reinterpret_cast<const uint8_t*>(overlong.data()), overlong.size(), keys);
    EXPECT_FALSE(decoder.waiting());
    // The table's overlong case has its x in the same feed, where it is swallowed as the final
    // byte; here the sequence was already dropped, so x is a key.
    decoder.feed(reinterpret_cast<const uint8_t*>("x"), 1, keys);
    EXPECT_EQ(keys, (std::vector<TermKey>{{'x', 0}}));
}

// Random garbage never leaves the decoder stuck: after a flush nothing waits, and a plain
// letter that follows always comes through.
TEST(KeyDecoder, RandomGarbageNeverSticks) {
    fonts_and_palettes_init();
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 64, '\0');
        // About a third are ESC, so sequences often start, break off and start again.
        for (char& b : bytes) b = static_cast<char>(random() % 3 == 0 ? 27 : random() % 256);
        KeyDecoder decoder;
        std::vector<TermKey> keys;
        decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), keys);
        decoder.flush(keys);
        ASSERT_FALSE(decoder.waiting()) << "seed " << seed;
        keys.clear();
        decoder.feed(reinterpret_cast<const uint8_t*>("q"), 1, keys);
        ASSERT_EQ(keys, (std::vector<TermKey>{{'q', 0}})) << "seed " << seed;
        for (const TermKey& key : keys) ASSERT_NE(key.code, 0) << "seed " << seed;
    }
}

// A bracketed paste is text, escape sequences and line ends included, however it is split
// between reads and however long the wait between them once it has begun (a terminal sends its
// start marker in one go); keys around it stay keys.
TEST(KeyDecoder, BracketedPasteIsTakenAsText) {
    const std::string bytes = "a\x1b[200~x\x1b[Ay\r\n\x1b[201~b";
    for (size_t split = 0; split <= bytes.size(); ++split) {
        KeyDecoder decoder;
        std::vector<TermKey> keys;
        decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()), split, keys);
        // The marker ESC[200~ fills bytes 1 to 6, so a split of 2 to 6 cuts it, while 1 and 7 fall
        // just outside.
        const bool inside_start_marker = split >= 2 && split < 7;
        // This also runs when the split cuts the end marker, bytes 14 to 19, and must not end the
        // paste early there.
        if (!inside_start_marker) decoder.flush(keys);  // the time-out between two reads
        decoder.feed(reinterpret_cast<const uint8_t*>(bytes.data()) + split, bytes.size() - split,
                     keys);
        const std::vector<TermKey> expected = {{'a', 0}, {kPastedText, 0}, {'b', 0}};
        EXPECT_EQ(keys, expected) << "split at " << split;
        EXPECT_EQ(decoder.take_paste(), "x\x1b[Ay\r\n") << "split at " << split;
        EXPECT_EQ(decoder.take_paste(), "");
    }
}

}  // namespace
