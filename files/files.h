// File numbers and open files: OPEN, CLOSE, PRINT #, LINE INPUT #, GET, PUT, the position and
// size functions, FREEFILE and the screen device SCRN:. Program thread only, except
// close_all_files (see there). Failures raise BASIC errors through runtime_error.
#pragma once

#include <cstdint>

struct string_desc;

// OPEN modes, ACCESS clauses and lock clauses as translated code passes them.
enum : int32_t {
    kOpenRandom = 1,
    kOpenBinary = 2,
    kOpenInput = 3,
    kOpenOutput = 4,
    kOpenAppend = 5
};
enum : int32_t { kAccessNone = 0, kAccessReadWrite = 1, kAccessRead = 2, kAccessWrite = 3 };
enum : int32_t {
    kLockNone = 0,
    kLockShared = 1,
    kLockReadWrite = 2,
    kLockRead = 3,
    kLockWrite = 4
};

void files_init();  // empty tables and the space block; start-up and tests

void open_file(string_desc* name, int32_t mode, int32_t access, int32_t lock, int32_t number,
               int64_t record_length, bool length_given);  // OPEN ... AS #n
void open_file_classic(string_desc* mode, int32_t number, string_desc* name, int64_t record_length,
                       bool length_given);           // OPEN m$, #n, name
void close_file(int32_t number, bool number_given);  // CLOSE #n; without a number all of them
// CLOSE without a number. Program thread, or the refresh thread once the program thread has
// parked; also called from an X I/O error handler on the way out of the process.
void close_all_files();
int32_t free_file_number();  // FREEFILE

// The text readers INPUT # and LINE INPUT # are built on (slot = an open record's slot).
int32_t file_read_char(int32_t slot);                 // byte, -1 end of file, -2 error raised
int32_t file_skip_line_end(int32_t slot, int32_t b);  // after CR or LF: one line end consumed
void file_skip_separator(int32_t slot, int32_t b);    // after a number item ended on byte b
// The slot INPUT # reads from: raises 52 (not open), 54 (not INPUT or BINARY), 75 (no read
// access) and gives -1.
int32_t file_input_slot(int32_t number);

// PRINT #n: writes the text, then the fill spaces and the line end the flags ask for. Any
// formatted text (numbers, PRINT USING) reaches a file through this.
// Outside a statement the bytes of each call go to the file in one write.
void file_print(int32_t number, string_desc* text, bool trailing_space, bool comma, bool newline);
// A PRINT # statement of several items: the items' bytes are gathered from begin to end (or to
// the line end) and go to the file in one write, so that a statement is in the file whole or not
// at all. Anything else done with the number meanwhile (LOC, LOF, ...) sends them first.
void file_print_statement_begin(int32_t number);
void file_print_statement_end();  // also with an error pending: the items before it are kept
void file_line_input(int32_t number, string_desc* target);    // LINE INPUT #n
void file_input_string(int32_t number, string_desc* target);  // INPUT #n into a string

// GET and PUT of bytes: position -1 is the current one, else a 0-based byte offset.
void file_put(int32_t number, int64_t position, const void* buffer, int64_t count);
void file_get(int32_t number, int64_t position, void* buffer, int64_t count);
int64_t file_transferred(int32_t number);  // bytes moved by the last GET or PUT of the number

int64_t file_length(int32_t number);               // LOF
int32_t file_eof(int32_t number);                  // EOF: -1 or 0
int64_t file_loc(int32_t number);                  // LOC
void file_seek(int32_t number, int64_t position);  // SEEK #n, p (1-based)
int64_t file_position(int32_t number);             // SEEK(n)
// LOCK and UNLOCK #n [, [a] [TO b]]; passed: 1 a, 2 b. The range is checked and stored.
void file_lock(int32_t number, int64_t a, int64_t b, int32_t passed);
void file_unlock(int32_t number, int64_t a, int64_t b, int32_t passed);

// The start by CHAIN: when the command line ends in the hand-over tag, reads and deletes the
// hand-over file, changes to its folder and shortens the command line. Routine entry.
void chain_check();
