// Open-file records, the file number table and the operating-system layer beneath them.
#pragma once

#include <cstdint>
#include <vector>

#include "files/private/serial.h"

struct string_desc;

// Result codes of the operating-system layer; 0 is success.
enum : int32_t {
    kShortWrite = -1,         // a write came short
    kSlotNotInUse = -2,       // the slot is not in use
    kNoAccess = -3,           // no read/write access, or a size or seek refused
    kBadArgument = -4,        // negative position or count, or not a screen operation
    kFileNotFound = -5,       // open: file not found
    kPathNotFound = -6,       // open: a folder on the way is missing
    kAccessDenied = -7,       // access denied, write protected, lock or sharing violation
    kDeviceUnavailable = -8,  // device not ready, or a serial port that fails to open
    kAccessFault = -9,        // other read, write or open failures
    kShortRead = -10,         // a read came short (end of file)
    kBadDeviceName = -11,     // a malformed device name or its settings
};

enum : uint8_t { kModeRandom = 1, kModeBinary = 2, kModeInput = 3, kModeOutput = 4 };

struct file_record {
    uint64_t serial_no;      // running number given when the slot is taken
    uint8_t in_use;          // the open succeeded
    uint8_t can_read;        // opened with read access
    uint8_t can_write;       // opened with write access
    uint8_t deny_read;       // LOCK READ: other openers may not read (stored)
    uint8_t deny_write;      // LOCK WRITE: other openers may not write (stored)
    uint64_t byte_position;  // offset of the next read or write
    uint8_t eof_hit;         // the last read came short, or Ctrl+Z ended the text
    int32_t bound_number;    // BASIC file number bound to the slot, 0 when none
    uint8_t file_mode;       // kModeRandom ... kModeOutput (APPEND is stored as OUTPUT)
    uint64_t record_length;  // RANDOM only: bytes per record
    uint8_t* record_buffer;  // RANDOM only: record_length zeroed bytes
    void* field_list;        // FIELD links of the record buffer
    uint64_t print_column;   // PRINT # column, 1 after a line end
    uint8_t is_screen;       // the screen device SCRN:, no handle
    int32_t com_port;        // serial port number, 0 for anything else
    int64_t transferred;     // bytes moved by the last GET or PUT
    serial_settings serial;  // serial ports only, like the two below
    uint64_t serial_received;  // bytes read from the port so far
    uint8_t serial_kept[16];   // the last of them, for the text reader's step back
    uint8_t is_regular;        // a regular file (else a device, FIFO, pipe or terminal line)
    uint8_t is_seekable;       // the system keeps a position; else a stream, read in order
    uint8_t invites_writers;   // opened SHARED or LOCK READ: other openers are expected to write
    uint64_t file_device, file_inode;  // identity of a regular file, shared by its other records
};

// Process-wide state; program thread, and the refresh thread's close-all after the program
// thread has parked.
extern std::vector<int32_t> file_number_table;  // index = file number; slot or -1; [0] unused
extern std::vector<file_record> file_records;
extern std::vector<int> file_handles;  // descriptor per slot, -1 when none
extern uint8_t space_block[256];       // PRINT # fill spaces

constexpr int32_t kMaxFileNumber = 1 << 20;  // keeps a wild number from a giant table

file_record* file_slot_record(int32_t slot);  // null for a slot that does not exist
int32_t take_file_slot();                     // a cleared record, reused last-freed first
void free_file_slot(int32_t slot);            // back on the free-slot stack
int32_t file_slot_of_number(int32_t number);  // the bound slot, or -1 (never grows the table)
void bind_file_number(int32_t number, int32_t slot);  // grows the table to the number
void close_file_number(int32_t number);               // CLOSE #n, also with an error pending

// The record layer over the operating-system calls. Every operation returns 0 or a negative
// result code.
int32_t os_open(string_desc* name, bool read, bool write, bool deny_read, bool deny_write,
                int32_t creation, int32_t* slot_out);  // creation: kCreate... below
int32_t os_read(int32_t slot, int64_t position, void* buffer, int64_t count, int64_t* done);
int32_t os_write(int32_t slot, int64_t position, const void* buffer, int64_t count, int64_t* done);
int32_t os_seek(int32_t slot, int64_t offset);
int64_t os_size(int32_t slot);   // size, or a negative result code
int32_t os_close(int32_t slot);  // closes the handle and frees the slot

// How an open creates: RANDOM and BINARY without an ACCESS clause ask for reading and writing
// and fall back to reading only, then writing only.
enum : int32_t {
    kOpenExisting = 0,
    kOpenOrCreate = 1,
    kCreateTruncate = 2,
    kOpenOrCreateFallBack = 3
};

// errno of a failed open or transfer as a result code.
int32_t open_error_code(int error_number, const char* path);
int32_t transfer_error_code(int error_number);

// PRINT # bytes of the statement in progress that have not gone to the file yet: written now
// (a failure raises its error). Runs with an error pending too.
void flush_print_statement(int32_t slot);
void print_statement_reset();  // nothing gathered; start-up and tests
// The bytes of a PRINT # statement that has not ended are not written: a close-all on the way
// out leaves the file with whole statements only.
void abandon_print_statement();

// The BASIC error of a layer result: the general table (-2 258, -3 54, -4 5, -7 70, else 75).
int32_t file_error_of(int32_t code);

// The open record of a file number: raises 52 and gives null when the number is below 1 or
// not open. Returns null without raising while an error is pending.
file_record* open_file_record(int32_t number, int32_t* slot_out);
