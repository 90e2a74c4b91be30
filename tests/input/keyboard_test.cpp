// Keyboard intake: key mapping, the BIOS buffer, key events, scan codes, traps and macros.
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "display/fullscreen.h"
#include "errors/errors.h"
#include "host/control.h"
#include "host/low_memory.h"
#include "input/key_table.h"
#include "input/private/key_translation.h"
#include "strings/strings.h"

namespace {

// Drives the keyboard intake from both ends. Keys go in through on_char_key, on_special_key,
// key_down and key_up, and a press can surface in several stores: the BIOS buffer read with
// take_queued_key or read_key, the event list, the scan codes and the shift bytes in low_memory.
// The Keyboard fixture resets this state before a test and has helpers that drain the first three.
// Traps, pause and control keys are checked largely by what they keep out of the buffer. The
// modifier bits that the window toolkit would report come from glut_modifiers through
// fake_modifiers.
std::atomic<int32_t> glut_modifiers{0};
int32_t fake_modifiers() { return glut_modifiers.load(); }

// BIOS word of a key: character | scan code << 8.
constexpr int32_t bios(int32_t character, int32_t scan) { return character | scan << 8; }

// Keyboard state lives in globals, not in the fixture object, so the table tests call SetUp again
// to give a case a fresh start.
class Keyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        low_memory_clear();
        control_reset_for_tests();
        errors_reset_for_tests();
        fullscreen_reset();
        keyboard_init();
        glut_modifiers = 0;
        set_modifier_source(fake_modifiers);
    }
    void TearDown() override { set_modifier_source(nullptr); }

    static void tap(int32_t code) {
        key_down(code);
        key_up(code);
    }
    static std::vector<int32_t> queued() {
        std::vector<int32_t> keys;
        // Empty is a negative value, not 0, because code 0 is a real entry: its BIOS word is 0.
        for (int32_t key; (key = take_queued_key()) >= 0;) keys.push_back(key);
        return keys;
    }
    static std::vector<int32_t> events() {
        std::vector<int32_t> codes;
        // Here 0 ends the list; releases are negative codes, so a test for less than zero would
        // stop too early.
        for (int32_t code; (code = next_key_event()) != 0;) codes.push_back(code);
        return codes;
    }
    static std::vector<int32_t> scan_codes() {
        std::vector<int32_t> codes;
        for (int32_t code; (code = next_scan_code()) >= 0;) codes.push_back(code);
        return codes;
    }
};

// Rows below 256 are indexed by character, rows from 256 by scan code, and rows from 512 hold
// keypad keys. Values above 255 are extended codes with the scan code in the high byte: 0x3B00 is
// 59 << 8, F1. On row 512 Num Lock turns 0x5200 into 48, the character 0, and Shift reverses the
// choice.
TEST(KeyTranslationTable, RowsOfTheStandardLayout) {
    struct Case {
        int32_t row, scan, normal, shift, ctrl, alt, num_lock, num_lock_shift;
    };
    const Case cases[] = {
        {8, 14, 8, 8, 127, 0x0E00, 0, 0},
        {9, 15, 9, 0x0F00, 0x9400, 0, 0, 0},
        {13, 28, 13, 13, 10, 0, 0, 0},
        {27, 1, 27, 27, 27, 0, 0, 0},
        {32, 57, 32, 32, 32, 0, 0, 0},
        {48, 11, 48, 48, 0, 0x8100, 0, 0},
        {65, 30, 65, 65, 1, 0x1E00, 0, 0},
        {97, 30, 97, 97, 1, 0x1E00, 0, 0},
        {256 + 59, 59, 0x3B00, 0x5400, 0x5E00, 0x6800, 0, 0},
        {256 + 72, 72, 0x4800, 0x4800, 0x8D00, 0x9800, 0, 0},
        {512, 82, 0x5200, 48, 0x9200, 0, 48, 0x5200},
        {523, 53, 47, 47, 0x9500, 0xA400, 47, 47},
        {527, 28, 13, 13, 10, 0xA600, 13, 13},
    };
    for (const Case& c : cases) {
        const KeyTranslationRow& row = key_translation_table[c.row];
        SCOPED_TRACE("row " + std::to_string(c.row));
        EXPECT_EQ(row.scan, c.scan);
        EXPECT_EQ(row.normal, c.normal);
        EXPECT_EQ(row.shift, c.shift);
        EXPECT_EQ(row.ctrl, c.ctrl);
        EXPECT_EQ(row.alt, c.alt);
        EXPECT_EQ(row.num_lock, c.num_lock);
        EXPECT_EQ(row.unused_1 | row.unused_2, 0);
        EXPECT_EQ(row.num_lock_shift, c.num_lock_shift);
    }
}

TEST(KeyTranslationTable, EveryPrintableCharacterHasItsKey) {
    for (int32_t c = 32; c < 127; ++c) {
        EXPECT_NE(key_translation_table[c].scan, 0) << "character " << c;
        EXPECT_EQ(key_translation_table[c].normal, c) << "character " << c;
    }
    for (int32_t row = 0; row < kTranslationRows; ++row) {
        // A break code is the make code plus 128, so a scan code of 128 or more would not fit in a
        // byte.
        EXPECT_LT(key_translation_table[row].scan, 128) << "row " << row << " has no break code";
    }
}

// How a key arrives from the window.
enum class Via { Char, Special, Code };

// A case holds its modifiers, sets what the toolkit reports, then presses one key by the route it
// names, with no release. Shift+F1 shows the path: row 256 + 59 gives 0x5400 in its shift column,
// whose high byte 0x54 is 84, so the buffer word is character 0 with scan code 84.
TEST_F(Keyboard, KeysBecomeBiosCodes) {
    struct Case {
        const char* name;
        std::vector<int32_t> held;  // codes pressed first and kept down
        int32_t glut_modifiers;
        Via via;
        // The toolkit's own number for Char and Special, the keyboard's internal code for Code.
        // Ctrl+A therefore arrives as character 1.
        int32_t key;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"F1", {}, 0, Via::Special, 1, {bios(0, 59)}},
        {"Shift+F1", {kKeyShiftLeft}, kGlutShift, Via::Special, 1, {bios(0, 84)}},
        {"F11", {}, 0, Via::Special, 11, {bios(0, 0x85)}},
        {"Alt+A", {kKeyAltLeft}, kGlutAlt, Via::Char, 'a', {bios(0, 30)}},
        {"Ctrl+A", {kKeyCtrlLeft}, kGlutCtrl, Via::Char, 1, {bios(1, 30)}},
        {"Ctrl+Shift+A",
         {kKeyCtrlLeft, kKeyShiftLeft},
         kGlutCtrl | kGlutShift,
         Via::Char,
         1,
         {bios(1, 30)}},
        {"a", {}, 0, Via::Char, 'a', {bios('a', 30)}},
        {"Shift+A", {kKeyShiftRight}, kGlutShift, Via::Char, 'A', {bios('A', 30)}},
        {"Enter", {}, 0, Via::Char, 13, {bios(13, 28)}},
        {"Ctrl+Enter", {kKeyCtrlRight}, kGlutCtrl, Via::Char, 10, {bios(10, 28)}},
        {"Delete", {}, 0, Via::Char, 127, {bios(0, 83)}},
        {"Backspace", {}, 0, Via::Char, 8, {bios(8, 14)}},
        {"Shift+Tab", {kKeyShiftLeft}, kGlutShift, Via::Char, 9, {bios(0, 15)}},
        {"Ctrl+2", {kKeyCtrlLeft}, kGlutCtrl, Via::Char, '2', {bios(0, 3)}},
        {"Ctrl+0 gives nothing", {kKeyCtrlLeft}, kGlutCtrl, Via::Char, '0', {}},
        {"Up", {}, 0, Via::Special, 101, {bios(0, 72)}},
        {"Ctrl+Up", {kKeyCtrlLeft}, kGlutCtrl, Via::Special, 101, {bios(0, 0x8D)}},
        {"Insert", {}, 0, Via::Special, 108, {bios(0, 82)}},
        {"unmapped special key", {}, 0, Via::Special, 109, {}},
        {"character without a key", {}, 0, Via::Char, 200, {bios(200, 0)}},
        {"code 0", {}, 0, Via::Code, 0, {bios(0, 0)}},
        {"keypad 7, Num Lock on",
         {kNumLockState},
         0,
         Via::Code,
         kKeypadDigit0 + 7,
         {bios('7', 71)}},
        {"keypad 7, Num Lock and Shift",
         {kNumLockState, kKeyShiftLeft},
         kGlutShift,
         Via::Code,
         kKeypadDigit0 + 7,
         {bios(0, 71)}},
        {"keypad Home, Num Lock off", {}, 0, Via::Code, kKeypadIns + 7, {bios(0, 71)}},
        {"keypad Home with Shift",
         {kKeyShiftLeft},
         kGlutShift,
         Via::Code,
         kKeypadIns + 7,
         {bios('7', 71)}},
        {"keypad /", {}, 0, Via::Code, kKeypadPoint + 1, {bios('/', 53)}},
        {"keypad Enter", {}, 0, Via::Code, kKeypadEnter, {bios(13, 28)}},
        {"Alt+keypad Enter", {kKeyAltLeft}, kGlutAlt, Via::Code, kKeypadEnter, {bios(0, 0xA6)}},
        {"extended code without a row", {}, 0, Via::Code, 0x1E00, {bios(0, 30)}},
        {"modifier alone", {}, 0, Via::Code, kKeyShiftLeft, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int32_t code : c.held) key_down(code);
        glut_modifiers = c.glut_modifiers;
        if (c.via == Via::Char) on_char_key(c.key, true);
        if (c.via == Via::Special) on_special_key(c.key, true);
        if (c.via == Via::Code) key_down(c.key);
        EXPECT_EQ(queued(), c.expected) << c.name;
        EXPECT_EQ(stop_requested.load(), 0) << c.name;
    }
}

// The BIOS ring has 16 slots but holds 15 keys, since a full ring must differ from an empty one,
// where head equals tail. The sixteenth key, p, is lost and the 15 older ones stay.
TEST_F(Keyboard, SixteenthKeyIsDropped) {
    for (int32_t i = 0; i < 16; ++i) tap('a' + i);
    const std::vector<int32_t> keys = queued();
    ASSERT_EQ(keys.size(), 15u);
    for (int32_t i = 0; i < 15; ++i) EXPECT_EQ(keys[i] & 0xFF, 'a' + i);
    tap('z');
    EXPECT_EQ(queued(), std::vector<int32_t>{bios('z', 44)}) << "room again after reading";
}

// Full stores behave differently: the buffer refuses new keys, while the event list gives up its
// oldest entries. 20000 taps make 40000 events, and the last is the release of f, since 19999 % 26
// is 5.
TEST_F(Keyboard, KeyFloodKeepsEveryStoreBounded) {
    for (int32_t i = 0; i < 20000; ++i) tap('a' + i % 26);
    EXPECT_EQ(queued().size(), 15u);
    const std::vector<int32_t> codes = events();
    ASSERT_EQ(codes.size(), 8192u);
    // The newest 8192 of 40000 events survive: presses and releases of i % 26.
    EXPECT_EQ(codes.back(), -('a' + 19999 % 26));
    EXPECT_EQ(scan_codes().size(), 256u);
}

TEST_F(Keyboard, LeftShiftReachesOnlyThePortAndTheShiftBits) {
    key_down(kKeyShiftLeft);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(low_memory[0x417], 0x02);
    EXPECT_EQ(low_memory[0x496], 0x10);
    key_up(kKeyShiftLeft);
    EXPECT_EQ(low_memory[0x417], 0x00);
    // 170 is 42 + 128, the break code of left Shift.
    EXPECT_EQ(scan_codes(), (std::vector<int32_t>{42, 170}));
    EXPECT_EQ(events(), (std::vector<int32_t>{kKeyShiftLeft, -kKeyShiftLeft}));
}

TEST_F(Keyboard, ShiftBytesFollowHeldModifiersAndLocks) {
    struct Case {
        int32_t code;
        uint32_t address;
        uint8_t bit;
    };
    const Case cases[] = {
        {kKeyShiftRight, 0x417, 0x01}, {kKeyCtrlLeft, 0x417, 0x04},   {kKeyCtrlLeft, 0x418, 0x01},
        {kKeyCtrlRight, 0x496, 0x01},  {kKeyAltLeft, 0x417, 0x08},    {kKeyAltLeft, 0x418, 0x02},
        {kKeyAltRight, 0x496, 0x02},   {kNumLockState, 0x417, 0x20},  {kCapsLockState, 0x417, 0x40},
        {kKeySysReq, 0x418, 0x04},     {kKeyScrollLock, 0x418, 0x10},
    };
    for (const Case& c : cases) {
        SetUp();
        key_down(c.code);
        EXPECT_EQ(low_memory[c.address] & c.bit, c.bit) << c.code;
        // The Num Lock and Caps Lock states are pressed and released as plain codes, so their bits
        // follow the press; they do not toggle as Scroll Lock does in the next test.
        key_up(c.code);
        EXPECT_EQ(low_memory[c.address] & c.bit, 0) << c.code;
    }
}

TEST_F(Keyboard, ScrollLockAndInsertToggleOnlyOnNewPresses) {
    key_down(kKeyScrollLock);
    key_down(kKeyScrollLock);  // the window repeats the press
    EXPECT_EQ(is_key_held(kScrollLockState), 1);
    EXPECT_EQ(low_memory[0x417] & 0x10, 0x10);
    key_up(kKeyScrollLock);
    tap(kKeyScrollLock);
    EXPECT_EQ(is_key_held(kScrollLockState), 0);

    // 0x5200 is Insert, scan code 82 in the high byte. Its bit in 0x417 is the toggled state and
    // its bit in 0x418 says that the key is down, so two presses in a row must not flip the first
    // one back.
    key_down(0x5200);
    key_down(0x5200);
    EXPECT_EQ(low_memory[0x417] & 0x80, 0x80);
    EXPECT_EQ(low_memory[0x418] & 0x80, 0x80);
    key_up(0x5200);
    EXPECT_EQ(low_memory[0x418] & 0x80, 0);
    EXPECT_EQ(queued().size(), 2u) << "every repeat reaches key_queue";
}

// Key repeat arrives as presses without releases. The port sees one make and one break code, 16
// and 144, while the buffer takes a word for each press.
TEST_F(Keyboard, RepeatStoresTheMakeCodeOnce) {
    for (int32_t i = 0; i < 5; ++i) on_char_key('q', true);
    on_char_key('q', false);
    EXPECT_EQ(scan_codes(), (std::vector<int32_t>{16, 16 + 128}));
    EXPECT_EQ(queued().size(), 5u);
}

// A held keypad key also answers for the main key or extended code it stands for, and events carry
// that twin's code: keypad 7 reports '7' and, on release, -'7'.
TEST_F(Keyboard, KeypadKeysCarryTheirFlagAndCountAsTheirTwins) {
    key_down(kKeypadDigit0 + 7);
    EXPECT_EQ(is_key_held('7'), 1);
    EXPECT_EQ(is_key_held(kKeypadDigit0 + 7), 1);
    key_down(kKeypadIns + 8);
    EXPECT_EQ(is_key_held(0x4800), 1);
    EXPECT_EQ(is_key_held(0x4B00), 0);
    key_up(kKeypadDigit0 + 7);
    EXPECT_EQ(is_key_held('7'), 0);
    EXPECT_EQ(events(), (std::vector<int32_t>{'7', 0x4800, -'7'}));
}

// Each keypad key makes exactly its own character or extended code count as held.
TEST_F(Keyboard, EveryKeypadKeyHasOneTwin) {
    struct Twin {
        int32_t keypad, code;
    };
    const Twin kTwins[] = {
        {kKeypadDigit0 + 0, '0'},  {kKeypadDigit0 + 1, '1'},  {kKeypadDigit0 + 2, '2'},
        {kKeypadDigit0 + 3, '3'},  {kKeypadDigit0 + 4, '4'},  {kKeypadDigit0 + 5, '5'},
        {kKeypadDigit0 + 6, '6'},  {kKeypadDigit0 + 7, '7'},  {kKeypadDigit0 + 8, '8'},
        {kKeypadDigit0 + 9, '9'},  {kKeypadPoint, '.'},       {kKeypadPoint + 1, '/'},
        {kKeypadDigit0 + 12, '*'}, {kKeypadDigit0 + 13, '-'}, {kKeypadDigit0 + 14, '+'},
        {kKeypadEnter, 13},        {kKeypadIns + 0, 0x5200},  {kKeypadIns + 1, 0x4F00},
        {kKeypadIns + 2, 0x5000},  {kKeypadIns + 3, 0x5100},  {kKeypadIns + 4, 0x4B00},
        {kKeypadIns + 5, 0x4C00},  {kKeypadIns + 6, 0x4D00},  {kKeypadIns + 7, 0x4700},
        {kKeypadIns + 8, 0x4800},  {kKeypadIns + 9, 0x4900},  {kKeypadDel, 0x5300},
    };
    for (const Twin& held : kTwins) {
        held_keys_add(held.keypad);
        for (const Twin& other : kTwins) {
            EXPECT_EQ(is_key_held(other.code), other.keypad == held.keypad ? 1 : 0)
                << "keypad " << held.keypad << ", code " << other.code;
        }
        held_keys_remove(held.keypad);
    }
}

TEST_F(Keyboard, SoftKeyTextTypesItself) {
    uint8_t text[] = {'O', 'K'};
    string_desc soft_key{};
    soft_key.chars = text;
    soft_key.len = 2;
    key_table[2].soft_key_text = &soft_key;
    // 0x3C00 is F2, scan code 60, which uses entry 2. Its text replaces the key: the F2 press
    // leaves no event of its own, and O and K come with their own scan codes, 24 and 37.
    tap(0x3C00);
    EXPECT_EQ(queued(), (std::vector<int32_t>{bios('O', 24), bios('K', 37)}));
    EXPECT_EQ(events(), (std::vector<int32_t>{'O', -'O', 'K', -'K'}));
    // The entry points at a local variable, so it is cleared before that variable goes out of
    // scope.
    key_table[2].soft_key_text = nullptr;
}

TEST_F(Keyboard, TrappedKeysWaitForTheCheckpoint) {
    // An entry traps its key while it has a definition and trap_state is not 0. Trapped strokes
    // are added up in pending_count and checkpoint_needed is raised, instead of the key reaching
    // the buffer.
    key_table[1].definition = 1;
    key_table[1].trap_state = 1;
    tap(0x3B00);
    tap(0x3B00);
    EXPECT_EQ(key_table[1].pending_count, 2);
    EXPECT_EQ(checkpoint_needed.load(), 1);
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(events().empty()) << "neither press nor release is an event";

    key_table[1].trap_state = 2;  // stopped: remembers one
    tap(0x3B00);
    tap(0x3B00);
    // The count falls from 2 to 1: a stopped trap sets it to one rather than adding.
    EXPECT_EQ(key_table[1].pending_count, 1);

    key_table[1].definition = 0;
    tap(0x3B00);
    EXPECT_EQ(queued(), std::vector<int32_t>{bios(0, 59)}) << "no handler, no trap";
}

TEST_F(Keyboard, TrapByAlternateCodeAndByScanCode) {
    key_table[11].definition = 1;
    key_table[11].trap_state = 1;
    tap(kKeypadIns + 8);  // keypad 8 without Num Lock is an Up arrow
    tap(kKeypadDigit0 + 8);
    EXPECT_EQ(key_table[11].pending_count, 2);

    key_table[15] = key_table_entry{};
    key_table[15].definition = 1;
    key_table[15].trap_state = 1;
    key_table[15].trap_scan_code = 30;      // A
    key_table[15].trap_shift_flags = 0x04;  // with Ctrl only
    tap('a');
    EXPECT_EQ(key_table[15].pending_count, 0);
    key_down(kKeyCtrlLeft);
    tap('a');
    EXPECT_EQ(key_table[15].pending_count, 1);
    // 0x04 is the Ctrl bit of 0x417. The flags must match exactly, since Ctrl with Shift added
    // leaves the count at 1.
    key_down(kKeyShiftLeft);
    tap('A');
    EXPECT_EQ(key_table[15].pending_count, 1) << "Shift is not in the entry's flags";
}

TEST_F(Keyboard, RepeatedTrappedKeyLeavesNoStaleSuppression) {
    key_table[1].definition = 1;
    key_table[1].trap_state = 1;
    // A trapped press also hides its release. These 300 repeats are followed by one release, so
    // whatever they set up to hide it must be used up by then, or the later untrapped release
    // would vanish from the events.
    for (int32_t i = 0; i < 300; ++i) key_down(0x3B00);
    key_up(0x3B00);
    key_table[1].trap_state = 0;
    tap(0x3B00);
    EXPECT_EQ(events(), (std::vector<int32_t>{0x3B00, -0x3B00}));
}

TEST_F(Keyboard, PauseAndTheKeyThatEndsIt) {
    tap(kKeyPause);
    EXPECT_EQ(program_paused.load() & 1, 1);
    EXPECT_EQ(checkpoint_needed.load(), 1);
    tap('x');
    EXPECT_EQ(program_paused.load() & 1, 0);
    EXPECT_TRUE(queued().empty()) << "the key that ends the pause is dropped";
    tap('y');
    EXPECT_EQ(queued(), std::vector<int32_t>{bios('y', 21)});

    key_down(kKeyCtrlLeft);
    key_down(kNumLockState);
    EXPECT_EQ(program_paused.load() & 1, 1) << "Ctrl+Num Lock is Pause";
}

TEST_F(Keyboard, ProgramControlKeys) {
    struct Case {
        const char* name;
        std::vector<int32_t> held;
        int32_t key;
    };
    const Case cases[] = {
        {"Break", {}, kKeyBreak},
        {"Ctrl+Scroll Lock", {kKeyCtrlLeft}, kKeyScrollLock},
        {"Ctrl+Break key", {kKeyCtrlRight}, kKeyBreakWithCtrl},
        {"Alt+F4", {kKeyAltLeft}, 0x3E00},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int32_t code : c.held) key_down(code);
        key_down(c.key);
        EXPECT_EQ(stop_requested.load(), 1) << c.name;
        EXPECT_TRUE(queued().empty()) << c.name;
    }
    SetUp();
    // F4 without Alt shows that the modifier is what turns the key into a stop.
    tap(0x3E00);
    EXPECT_EQ(stop_requested.load(), 0) << "F4 alone";
}

TEST_F(Keyboard, AltEnterStepsFullScreen) {
    key_down(kKeyAltLeft);
    tap(13);
    EXPECT_EQ(fullscreen_request.load(), 1);
    EXPECT_TRUE(queued().empty());
}

TEST_F(Keyboard, ClearKeyBuffersBySelector) {
    tap('a');
    clear_key_buffers(4, 1);
    EXPECT_EQ(pending_error, 5);
    errors_reset_for_tests();
    clear_key_buffers(1, 1);
    EXPECT_TRUE(queued().empty());
    // Selector 1 empties the BIOS buffer alone; the press and release of a are still listed.
    // Selector 0 below empties the events and scan codes too.
    EXPECT_EQ(events().size(), 2u);
    tap('b');
    clear_key_buffers(0, 0);
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(scan_codes().empty());
}

TEST_F(Keyboard, ReadKeyGivesOneOrTwoCharacters) {
    strings_init();
    on_special_key(1, true);
    on_char_key('a', true);
    // An extended key becomes two characters, 0 and the scan code, so the length tells F1 from a
    // typed character.
    const string_desc* f1 = read_key();
    ASSERT_EQ(f1->len, 2);
    EXPECT_EQ(f1->chars[0], 0);
    EXPECT_EQ(f1->chars[1], 59);
    const string_desc* a = read_key();
    ASSERT_EQ(a->len, 1);
    EXPECT_EQ(a->chars[0], 'a');
    // An empty buffer gives an empty string at once; read_key does not wait.
    EXPECT_EQ(read_key()->len, 0);

    on_char_key('b', true);
    runtime_error(5);
    EXPECT_EQ(read_key()->len, 0) << "nothing is read while an error is pending";
    errors_reset_for_tests();
    EXPECT_EQ(read_key()->chars[0], 'b');
}

TEST_F(Keyboard, PokedTailOutsideTheBufferDropsKeys) {
    // The tail at 0x41C is an offset from 0x400. In the BIOS layout the ring covers offsets 30 to
    // 61, so following 200 would write a key to 0x4C8, outside it.
    low_memory[0x41C] = 200;
    tap('a');
    EXPECT_EQ(low_memory[0x400 + 200], 0);
    EXPECT_EQ(low_memory[0x41C], 200);
}

// The program thread must never see a slot before both of its bytes are written.
TEST_F(Keyboard, ReaderSeesWholeSlotsWhileTheWindowTypes) {
    std::atomic<bool> done{false};
    std::thread window([&] {
        for (int32_t i = 0; i < 200000; ++i) tap('a' + i % 26);
        done = true;
    });
    int32_t read = 0;
    for (;;) {
        // Read before the take: if done was already set and the buffer is then empty, no key can
        // follow. The other order could miss keys typed between the two steps.
        const bool finished = done;
        const int32_t key = take_queued_key();
        if (key < 0) {
            if (finished) break;
            continue;
        }
        ++read;
        // The character must come with its own scan code, as a with 30; a pair from two different
        // keys means that half a slot was seen.
        ASSERT_EQ(key >> 8, key_translation_table[key & 0xFF].scan) << "torn slot " << key;
    }
    window.join();
    EXPECT_GT(read, 0);
}

}  // namespace
