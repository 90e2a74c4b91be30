// Serial port settings: every position's and option's default, value and malformed form.
#include <gtest/gtest.h>

#include "files/private/serial.h"

namespace {

TEST(SerialSettingsTest, NamesThatAreSerialPorts) {
    struct Case {
        const char* name;
        bool serial;
    };
    const Case cases[] = {
        {"COM1:9600,N,8,1", true}, {"com2:x", true},    {"COM255:,", true},
        {"COM1:", false},          {"COM01:9600", false}, {"COM0:9600", false},
        {"COMX:9600", false},      {"COM1", false},       {"COM12", false},
        {"DATA.TXT", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_serial_name(c.name), c.serial) << c.name;
}

TEST(SerialSettingsTest, PositionsOptionsAndDefaults) {
    struct Case {
        const char* name;
        int32_t port;
        uint32_t speed;
        char parity;
        int data_bits, stop_halves, ascii, line_feed, rts_off, cd, cs, ds, op;
    };
    const Case cases[] = {
        {"COM1:9600,N,8,1", 1, 9600, 'N', 8, 2, 0, 0, 0, 0, 1000, 1000, 10000},
        {"COM2:,", 2, 300, 'E', 7, 2, 0, 0, 0, 0, 1000, 1000, 10000},
        {"COM255:1200", 255, 1200, 'E', 7, 2, 0, 0, 0, 0, 1000, 1000, 10000},
        {"COM1:,O,,2", 1, 300, 'O', 7, 4, 0, 0, 0, 0, 1000, 1000, 10000},
        {"COM1:2400,S,6", 1, 2400, 'S', 6, 2, 0, 0, 0, 0, 1000, 1000, 10000},
        {"COM1:2400,M,5", 1, 2400, 'M', 5, 2, 0, 0, 0, 0, 1000, 1000, 10000},
        {"COM1:1200,PE,7,1", 1, 1200, 'P', 7, 2, 0, 0, 0, 0, 1000, 1000, 10000},
        // Slow speeds take two stop bits, and one and a half with 5 data bits.
        {"COM1:110", 1, 110, 'E', 7, 4, 0, 0, 0, 0, 1000, 1000, 10000},
        {"COM1:110,N,5", 1, 110, 'N', 5, 3, 0, 0, 0, 0, 1000, 1000, 10000},
        {"COM1:110,N,5,1", 1, 110, 'N', 5, 2, 0, 0, 0, 0, 1000, 1000, 10000},
        {"COM1:300,N,5,1.5", 1, 300, 'N', 5, 3, 0, 0, 0, 0, 1000, 1000, 10000},
        // Options: values, the forms without a number, and what depends on what.
        {"COM1:9600,N,8,1,RS,ASC,LF", 1, 9600, 'N', 8, 2, 1, 1, 1, 0, 1000, 1000, 10000},
        {"COM1:9600,N,8,1,BIN,LF", 1, 9600, 'N', 8, 2, 0, 0, 0, 0, 1000, 1000, 10000},
        {"COM1:9600,N,8,1,CD500,CS0,DS0", 1, 9600, 'N', 8, 2, 0, 0, 0, 500, 0, 0, 5000},
        {"COM1:9600,N,8,1,CS,DS,CD,OP", 1, 9600, 'N', 8, 2, 0, 0, 0, 0, 1000, 1000, 10000},
        {"COM1:9600,N,8,1,DS7000,OP3", 1, 9600, 'N', 8, 2, 0, 0, 0, 0, 1000, 7000, 3},
        {"COM1:9600,N,8,1,DS65535", 1, 9600, 'N', 8, 2, 0, 0, 0, 0, 1000, 65535, 65535},
        {"COM1:9600,N,8,1,TB2048,RB", 1, 9600, 'N', 8, 2, 0, 0, 0, 0, 1000, 1000, 10000},
        {"COM1:9600,RS,8", 1, 9600, 'E', 8, 2, 0, 0, 1, 0, 1000, 1000, 10000},
    };
    for (const Case& c : cases) {
        serial_settings s{};
        ASSERT_TRUE(parse_serial_settings(c.name, &s)) << c.name;
        EXPECT_EQ(s.port, c.port) << c.name;
        EXPECT_EQ(s.speed, c.speed) << c.name;
        EXPECT_EQ(s.parity, c.parity) << c.name;
        EXPECT_EQ(s.data_bits, c.data_bits) << c.name;
        EXPECT_EQ(s.stop_halves, c.stop_halves) << c.name;
        EXPECT_EQ(s.ascii, c.ascii) << c.name;
        EXPECT_EQ(s.line_feed, c.line_feed) << c.name;
        EXPECT_EQ(s.rts_off, c.rts_off) << c.name;
        EXPECT_EQ(s.cd, c.cd) << c.name;
        EXPECT_EQ(s.cs, c.cs) << c.name;
        EXPECT_EQ(s.ds, c.ds) << c.name;
        EXPECT_EQ(s.op, c.op) << c.name;
    }
}

TEST(SerialSettingsTest, MalformedSettings) {
    const char* const names[] = {
        "COM1:9600,n,8,1",       // lower case
        "COM256:9600",           // port number out of range
        "COM1000:9600",          //
        "COM1:0",                // speed not positive
        "COM1:N",                // letters for the speed
        "COM1:99999999999999",   // a speed past any number
        "COM1:9600,X",           // no such parity
        "COM1:9600,N1",          // parity with a number
        "COM1:9600,N,9",         // data bits out of range
        "COM1:9600,N,4",         //
        "COM1:9600,N,8,3",       // stop bits out of range
        "COM1:9600,N,8,1.5.",    //
        "COM1:9600,N,1.5",       // 1.5 only as stop bits
        "COM1:9600,N,8,1,XY",    // a word that is not an option
        "COM1:9600,N,8,1,9",     // a fifth position
        "COM1:9600,N,8,1,RS,RS", // repeated
        "COM1:9600,N,8,1,CS,CS5",
        "COM1:9600,N,8,1,ASC,ASC",
        "COM1:9600,N,8,1,CS65536",  // out of range
        "COM1:9600,N,8,1,CS1A",     // a letter after a digit
        "COM1:9600,N,8,1,RS1",      // a number to an option without one
        "COM1:9600,N,8,1,cs",       //
        "COM1:9600,N,8,1, RS",      // a space
        "COM1:9600 ,N",             //
    };
    for (const char* name : names) {
        serial_settings s{};
        EXPECT_FALSE(parse_serial_settings(name, &s)) << name;
    }
}

}  // namespace
