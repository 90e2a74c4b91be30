// INPUT's line checker: typed keys against the accepted line and the stored value.
#include <cmath>
#include <cstdlib>

#include "input_fixture.h"

namespace {

// Feeds scripted keys to input_line and compares what stays on the screen with what is stored
// through input_targets and input_types. The rule behind the tables is that an unacceptable key is
// dropped while typing goes on, so later keys can still land. Numeric cases share one table and
// are read back by stored_bits or stored_float; further tests cover strings, several targets, the
// keep bit and the length limit. check_radix_literal is called directly with complete, partial and
// rejected texts.
constexpr uint32_t kInt8 = 8, kUint8 = kInputUnsigned | 8;
constexpr uint32_t kInt16 = 16, kUint16 = kInputUnsigned | 16;
constexpr uint32_t kInt32 = 32, kUint32 = kInputUnsigned | 32;
constexpr uint32_t kInt64 = 64, kUint64 = kInputUnsigned | 64;
constexpr uint32_t kSingle = kInputFloat | 32, kDouble = kInputFloat | 64;
// 256 is a code for the extended type, not a width in bits: its target is a long double, and the
// storage in the table test is 16 bytes.
constexpr uint32_t kExtended = kInputFloat | 256;

// A key that would break the type's rules is refused as it is typed, so line can be shorter than
// keys and still take later keys. For int16, 32768 stops at 3276 because the 8 would pass 32767;
// 1.E5 into a single loses the E and becomes 1.5.
struct Case {
    const char* name;
    uint32_t type;
    // Without the final Enter, which input() adds.
    std::string keys;
    std::string line;   // what stays on the screen: the accepted line
    const char* value;  // the stored number, as C would read it
};

// A 1 and these zeros make 1E38, which fits a single. One more zero would make 1E39, past its
// largest value of about 3.4E38, and is refused.
const std::string k38Zeros(38, '0');
// After 0. and 43 zeros a 1 makes 1E-44, still a denormal single; after 44 zeros it would make
// 1E-45, which is refused, and the zeros stay with the value 0.
const std::string k43Zeros(43, '0');

// clang-format off
const Case kCases[] = {
    {"int16 largest",              kInt16,  "32767",    "32767",   "32767"},
    {"int16 digit past largest",   kInt16,  "327670",   "32767",   "32767"},
    {"int16 one past largest",     kInt16,  "32768",    "3276",    "3276"},
    {"int16 smallest",             kInt16,  "-32768",   "-32768",  "-32768"},
    {"int16 one below smallest",   kInt16,  "-32769",   "-3276",   "-3276"},
    {"int16 after a zero",         kInt16,  "05",       "0",       "0"},
    {"int16 minus zero",           kInt16,  "-0",       "-",       "0"},
    {"int16 minus alone",          kInt16,  "-",        "-",       "0"},
    {"int16 hex all ones",         kInt16,  "&HFFFF",   "&HFFFF",  "-1"},
    {"int16 hex fifth digit",      kInt16,  "&H0FFFF",  "&H0FFF",  "4095"},
    {"int16 hex too large",        kInt16,  "&H10000",  "&H1000",  "4096"},
    {"int16 octal all ones",       kInt16,  "&O177777", "&O177777","-1"},
    {"int16 octal too large",      kInt16,  "&O200000", "&O20000", "8192"},
    {"int16 radix start",          kInt16,  "&h",       "&h",      "0"},
    {"int16 bad radix letter",     kInt16,  "&X1",      "&",       "0"},
    {"int16 space refused",        kInt16,  " 5",       "5",       "5"},
    {"int16 plus refused",         kInt16,  "+5",       "5",       "5"},
    {"int16 comma, one target",    kInt16,  "1,2",      "12",      "12"},
    {"int16 letters refused",      kInt16,  "1a2",      "12",      "12"},
    {"int16 quoted",               kInt16,  "\"12\"",   "\"12\"",  "12"},
    {"int16 tab spaces refused",   kInt16,  "123\t4",   "1234",    "1234"},
    {"uint16 largest",             kUint16, "65535",    "65535",   "65535"},
    {"uint16 one past",            kUint16, "65536",    "6553",    "6553"},
    {"uint16 minus refused",       kUint16, "-1",       "1",       "1"},
    {"int8 largest",               kInt8,   "127",      "127",     "127"},
    {"int8 one past",              kInt8,   "128",      "12",      "12"},
    {"int8 smallest",              kInt8,   "-128",     "-128",    "-128"},
    {"int8 hex all ones",          kInt8,   "&HFF",     "&HFF",    "-1"},
    {"int8 hex too long",          kInt8,   "&H0FF",    "&H0F",    "15"},
    {"int8 octal all ones",        kInt8,   "&O377",    "&O377",   "-1"},
    {"int8 octal too large",       kInt8,   "&O400",    "&O40",    "32"},
    {"uint8 largest",              kUint8,  "255",      "255",     "255"},
    {"uint8 one past",             kUint8,  "256",      "25",      "25"},
    {"int32 largest",              kInt32,  "2147483647",  "2147483647",  "2147483647"},
    {"int32 one past",             kInt32,  "2147483648",  "214748364",   "214748364"},
    {"int32 smallest",             kInt32,  "-2147483648", "-2147483648", "-2147483648"},
    {"int32 one below",            kInt32,  "-2147483649", "-214748364",  "-214748364"},
    {"int32 eleven digits",        kInt32,  "10000000000", "1000000000",  "1000000000"},
    {"int32 hex all ones",         kInt32,  "&HFFFFFFFF",  "&HFFFFFFFF",  "-1"},
    {"int32 octal all ones",       kInt32,  "&O37777777777", "&O37777777777", "-1"},
    {"int32 octal too large",      kInt32,  "&O40000000000", "&O4000000000",  "536870912"},
    {"uint32 largest",             kUint32, "4294967295",  "4294967295",  "4294967295"},
    {"uint32 one past",            kUint32, "4294967296",  "429496729",   "429496729"},
    {"int64 largest",              kInt64,  "9223372036854775807",  "9223372036854775807",  "9223372036854775807"},
    {"int64 one past",             kInt64,  "9223372036854775808",  "922337203685477580",   "922337203685477580"},
    {"int64 smallest",             kInt64,  "-9223372036854775808", "-9223372036854775808", "-9223372036854775808"},
    {"int64 one below",            kInt64,  "-9223372036854775809", "-922337203685477580",  "-922337203685477580"},
    {"int64 twenty digits",        kInt64,  "10000000000000000000", "1000000000000000000",  "1000000000000000000"},
    {"int64 hex all ones",         kInt64,  "&HFFFFFFFFFFFFFFFF",   "&HFFFFFFFFFFFFFFFF",   "-1"},
    {"int64 hex seventeen digits", kInt64,  "&H1FFFFFFFFFFFFFFFF",  "&H1FFFFFFFFFFFFFFF",   "2305843009213693951"},
    {"int64 octal 22 digits",      kInt64,  "&O1777777777777777777777", "&O1777777777777777777777", "-1"},
    {"int64 octal 22 from 2",      kInt64,  "&O2000000000000000000000", "&O200000000000000000000",  "2305843009213693952"},
    {"uint64 largest",             kUint64, "18446744073709551615", "18446744073709551615", "18446744073709551615"},
    {"uint64 one past",            kUint64, "18446744073709551616", "1844674407370955161",  "1844674407370955161"},
    {"uint64 twenty nines",        kUint64, "99999999999999999999", "9999999999999999999",  "9999999999999999999"},
    {"single largest",             kSingle, "3.4028235E38",  "3.4028235E38",  "3.4028235E38"},
    {"single rounds to infinity",  kSingle, "3.4028236E38",  "3.4028236E3",   "3402.8236"},
    {"single first digits above",  kSingle, "3.402824E38",   "3.402824E3",    "3402.824"},
    {"single exponent past",       kSingle, "1E39",          "1E3",           "1000"},
    {"single forty integer digits",kSingle, "10" + k38Zeros, "1" + k38Zeros, "1E38"},
    {"single smallest denormal",   kSingle, "1.5E-45",       "1.5E-45",       "1.5E-45"},
    {"single below smallest",      kSingle, "1E-45",         "1E-4",          "1E-4"},
    {"single first digits below",  kSingle, "1.4E-45",       "1.4E-4",        "1.4E-4"},
    {"single 43 zeros",            kSingle, "0." + k43Zeros + "1", "0." + k43Zeros + "1", "1E-44"},
    {"single 44 zeros",            kSingle, "0.0" + k43Zeros + "1", "0.0" + k43Zeros, "0"},
    {"single eight digits",        kSingle, "1.2345678",     "1.2345678",     "1.2345678"},
    {"single nine digits",         kSingle, "1.23456789",    "1.2345678",     "1.2345678"},
    {"single nine digits no fraction", kSingle, "123456789", "123456789",     "123456789"},
    {"single zero fraction",       kSingle, "12345678.0",    "12345678.0",    "12345678"},
    {"single D refused",           kSingle, "1D5",           "15",            "15"},
    {"single E so far",            kSingle, "5E",            "5E",            "5"},
    {"single E minus so far",      kSingle, "5e-",           "5e-",           "5"},
    {"single exponent leading 0",  kSingle, "1E05",          "1E5",           "1E5"},
    {"single E after point",       kSingle, "1.E5",          "1.5",           "1.5"},
    {"single E after sign",        kSingle, "-E",            "-",             "0"},
    {"single E after zero",        kSingle, "0.0E1",         "0.01",          "0.01"},
    {"single leading zero",        kSingle, "05",            "0",             "0"},
    {"single point first",         kSingle, ".5",            ".5",            "0.5"},
    {"single negative",            kSingle, "-2.5e3",        "-2.5e3",        "-2500"},
    {"single plus refused",        kSingle, "+1",            "1",             "1"},
    {"single hex",                 kSingle, "&H10",          "&H10",          "16"},
    {"double D exponent",          kDouble, "1.5D300",       "1.5D300",       "1.5E300"},
    {"double sixteen digits",      kDouble, "1.797693134862315D308", "1.797693134862315D308", "1.797693134862315E308"},
    {"double seventeen digits",    kDouble, "1.2345678901234567", "1.234567890123456", "1.234567890123456"},
    {"double rounds to infinity",  kDouble, "1.79769314E308", "1.79769314E30", "1.79769314E30"},
    {"double exponent past",       kDouble, "1E309",          "1E30",          "1E30"},
    {"double smallest denormal",   kDouble, "4.9406565E-324", "4.9406565E-324", "4.9406565E-324"},
    {"double below smallest",      kDouble, "4E-324",         "4E-32",         "4E-32"},
    {"extended past a double",     kExtended, "1E400",        "1E40",          "1E40"},
    {"extended many digits",       kExtended, "1.23456789012345678901", "1.23456789012345678901", "1.2345678901234567"},
};
// clang-format on

uint64_t stored_bits(const uint8_t* storage, uint32_t type) {
    const int bytes = static_cast<int>(type & kInputSizeBits) / 8;
    uint64_t bits = 0;
    // Fills the low bytes of a zeroed word, as on a little-endian machine; a target narrower than
    // 64 bits leaves the upper bytes 0.
    std::memcpy(&bits, storage, static_cast<size_t>(bytes));
    // Sign extension applies to signed targets below 8 bytes. At 8 bytes the word is full, and the
    // shift below would be by 64, which C++ leaves undefined.
    const bool negative = !(type & kInputUnsigned) && bytes < 8 && (storage[bytes - 1] & 0x80);
    // An int16 of -1 is read as 0xFFFF; setting the upper 48 bits gives 64 ones, the same pattern
    // as -1 from strtoll.
    if (negative) bits |= ~uint64_t{0} << (bytes * 8);
    return bits;
}

void expect_stored(const Case& c, const uint8_t* storage) {
    const uint32_t size = c.type & kInputSizeBits;
    if (!(c.type & kInputFloat)) {
        // Two parsers are needed: strtoll stops at 9223372036854775807 and could not read the
        // largest uint64. Its negative results become unsigned here with the same bits, which
        // matches the extended value from stored_bits.
        const uint64_t expected = (c.type & kInputUnsigned) ? std::strtoull(c.value, nullptr, 10)
                                                            : std::strtoll(c.value, nullptr, 10);
        EXPECT_EQ(stored_bits(storage, c.type), expected) << c.name;
    } else {
        // Compared with what C reads at the target's width; the extended one reads a double.
        const long double expected =
            size == 32 ? std::strtof(c.value, nullptr) : std::strtod(c.value, nullptr);
        // Equality is exact. Widening to long double loses nothing, and strtof has already rounded
        // the text as a single is rounded; 0.01 parsed as a double would differ from the stored
        // single.
        EXPECT_EQ(stored_float(storage, static_cast<int>(size)), expected) << c.name;
    }
}

TEST_F(InputTest, NumbersAreCheckedKeyByKey) {
    for (const Case& c : kCases) {
        SetUp();
        // Large and aligned enough for a long double, the widest target in the table.
        alignas(16) uint8_t storage[16];
        // The pattern is not zero, so cases that end with 0, such as a lone minus sign, prove that
        // the target was written.
        std::memset(storage, 0xA5, sizeof storage);
        // Targets and types are numbered from 1.
        input_targets[1] = storage;
        input_types[1] = c.type;
        input(c.keys);
        // The cells are compared as well as the value, since a refused key must leave no trace on
        // the screen.
        EXPECT_EQ(typed_line(), c.line) << c.name;
        expect_stored(c, storage);
        EXPECT_EQ(pending_error, 0) << c.name;
    }
}

TEST_F(InputTest, StringFieldsQuotesAndCommas) {
    struct StringCase {
        const char* name;
        uint32_t type;
        const char* keys;
        const char* line;
        const char* value;
    };
    // Quotes that open a field let a comma through and are not stored, while a whole-line target
    // keeps both. A tab after three letters adds five spaces, so d lands in column 9. The row of
    // control characters is split into two literals because b after \x1f would be read as part of
    // the hex escape.
    const StringCase cases[] = {
        {"three letters", kInputString, "abc", "abc", "abc"},
        {"comma with one target", kInputString, "a,b", "ab", "ab"},
        {"quoted comma", kInputString, "\"x,y\"", "\"x,y\"", "x,y"},
        {"letter after closing quote", kInputString, "\"x\"z", "\"x\"", "x"},
        {"open quote", kInputString, "\"ab", "\"ab", "ab"},
        {"quote inside a field", kInputString, "a\"b", "a\"b", "a\"b"},
        {"spaces kept", kInputString, " a ", " a ", " a "},
        {"tab after three", kInputString, "abc\td", "abc     d", "abc     d"},
        {"backspace", kInputString, "abc\b\bd", "ad", "ad"},
        {"backspace on empty", kInputString, "\b\bx", "x", "x"},
        {"bell and ignored controls", kInputString,
         "a\a\n\x0b\x0c\x1c\x1d\x1e\x1f"
         "b",
         "ab", "ab"},
        {"line input", kInputString | kInputWholeLine, "a,\"b\"", "a,\"b\"", "a,\"b\""},
    };
    for (const StringCase& c : cases) {
        SetUp();
        string_desc* target = string_new(0, false);
        input_targets[1] = target;
        input_types[1] = c.type;
        input(c.keys);
        EXPECT_EQ(typed_line(), c.line) << c.name;
        EXPECT_EQ(text_of(target), c.value) << c.name;
    }
}

TEST_F(InputTest, ThreeLettersAndEnterMoveToTheNextLine) {
    string_desc* target = string_new(0, false);
    input_targets[1] = target;
    input_types[1] = kInputString;
    input("abc", 1, 1);
    EXPECT_EQ(text_of(target), "abc");
    // Asked for a new line, Enter takes the cursor to row 2. typed_line() counts cells up to the
    // cursor, so it would take in the rest of row 1 here.
    EXPECT_EQ(dest().cursor_col, 1);
    EXPECT_EQ(dest().cursor_row, 2);
}

TEST_F(InputTest, FixedLengthStringRefusesTheFourthCharacter) {
    uint8_t storage[3] = {'q', 'q', 'q'};
    string_desc* target = string_from_fixed(storage, 3, false);
    input_targets[1] = target;
    input_types[1] = kInputString;
    input("abcd");
    EXPECT_EQ(typed_line(), "abc");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(storage), 3), "abc");
    // The targets stay set between calls. A shorter text is filled up with spaces, so nothing of
    // abc remains.
    input("a");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(storage), 3), "a  ");
}

TEST_F(InputTest, SeveralTargets) {
    int16_t first = 7, second = 7;
    string_desc* name = string_new(0, false);
    input_targets[1] = &first;
    input_types[1] = kInt16;
    input_targets[2] = name;
    input_types[2] = kInputString;
    input_targets[3] = &second;
    input_types[3] = kInt16;
    // The comma inside the quotes belongs to the name, and the comma after 34 is refused because
    // there is no fourth target, so the 5 joins the last number as 345.
    input("12,\"a,b\",34,5", 3);
    EXPECT_EQ(typed_line(), "12,\"a,b\",345");
    EXPECT_EQ(first, 12);
    EXPECT_EQ(text_of(name), "a,b");
    EXPECT_EQ(second, 345);
}

TEST_F(InputTest, ErasedFieldLeavesItsTargetCleared) {
    int16_t first = 7, second = 7;
    input_targets[1] = &first;
    input_types[1] = kInt16;
    input_targets[2] = &second;
    input_types[2] = kInt16;
    // The backspace empties the second field, which then counts as 0; neither the erased 2 nor the
    // old 7 remains.
    input("1,2\b", 2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(InputTest, KeepBitValidatesWithoutWriting) {
    int16_t kept = 99;
    int64_t written = 99;
    input_targets[1] = &kept;
    input_types[1] = kInt16 | kInputKeep;
    input_targets[2] = &written;
    input_types[2] = kInt64 | kInputKeep;
    // 40000 is checked against int16 even though its value is not stored, so the last zero is
    // refused.
    input("40000,5", 2);
    EXPECT_EQ(typed_line(), "4000,5");
    EXPECT_EQ(kept, 99);
    // The keep bit holds back the 16-bit store but not this 64-bit one, where 5 replaces 99.
    EXPECT_EQ(written, 5);
}

TEST_F(InputTest, LongLinesStopAt255Characters) {
    string_desc* target = string_new(0, false);
    input_targets[1] = target;
    input_types[1] = kInputString;
    // The 45 keys past the limit are refused without ending the input; Enter still does that.
    input(std::string(300, 'k'));
    EXPECT_EQ(target->len, kMaxInputLength);
    EXPECT_EQ(typed_line(), std::string(255, 'k'));
}

// The result is 0 for no literal, 1 for hexadecimal and 2 for octal; a lone & counts as 1, and an
// unfinished literal has the value 0. Both value and length are limited: 22 octal digits starting
// with 2 reach 2 to the power 64, and 23 zeros are refused although their value is 0.
TEST(RadixLiteral, CompleteAndPartial) {
    struct RadixCase {
        const char* text;
        int32_t kind;
        uint64_t value;
    };
    const RadixCase cases[] = {
        {"", 0, 0},
        {"12", 0, 0},
        {"&", 1, 0},
        {"&H", 1, 0},
        {"&o", 2, 0},
        {"&Q", 0, 0},
        {"&Hff", 1, 255},
        {"&HG", 0, 0},
        {"&O78", 0, 0},
        {"&HFFFFFFFFFFFFFFFF", 1, ~uint64_t{0}},
        {"&H10000000000000000", 0, 0},
        {"&O1777777777777777777777", 2, ~uint64_t{0}},
        {"&O2000000000000000000000", 0, 0},
        {"&O00000000000000000000000", 0, 0},
    };
    for (const RadixCase& c : cases) {
        // A start value that no case expects, so the rejected texts also prove that value is set
        // to 0.
        uint64_t value = 123;
        EXPECT_EQ(check_radix_literal(c.text, &value), c.kind) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

}  // namespace
