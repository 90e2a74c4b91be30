// Serial ports COMn: the settings after the colon, the port's device and its transfers.
#pragma once

struct termios;  // the POSIX backend configures ports through it

#include <cstdint>
#include <string>

// Parity letters as stored: N E O S M, and P for PE (even parity, checked).
struct serial_settings {
    int32_t port;            // 1-255
    uint32_t speed;          // baud, 300 by default
    char parity;             // 'E' by default
    uint8_t data_bits;       // 5-8, 7 by default
    uint8_t stop_halves;     // stop bits x 2: 2, 3 (one and a half) or 4
    uint8_t ascii;           // ASC: byte 26 ends the text; BIN (default) passes it
    uint8_t line_feed;       // LF, kept with ASC only
    uint8_t rts_off;         // RS: RTS is not driven
    uint16_t cd, cs, ds, op;  // time-outs in ms; CS and DS are the write and read ones
};

// COM, a port number without a leading zero, a colon and at least one more character: a
// serial port and no file name.
bool is_serial_name(const std::string& name);
// The settings; false when they are malformed (a result of -11 for the open).
bool parse_serial_settings(const std::string& name, serial_settings* out);
// The device of a port: the environment variable KELDORA_COMn, else /dev/ttyS(n-1).
std::string serial_device(int32_t port);

// Sets a port's termios from the settings; false when they cannot be expressed. A pty keeps
// the speed, stop bits and parity kind, but always reports 8 data bits and no parity bit.
bool serial_configure(termios* t, const serial_settings& s);

// The layer's serial half: 0 or a negative result code, as the file operations.
int32_t serial_open(int32_t slot, bool read, bool write);  // settings already in the record
int32_t serial_read(int32_t slot, uint8_t* buffer, int64_t count, int64_t* done);
int32_t serial_write(int32_t slot, const uint8_t* buffer, int64_t count, int64_t* done);
int64_t serial_waiting(int32_t slot);  // bytes that a read would get at once
void serial_close(int32_t slot);
