// The read-ahead of an open file, and the bytes lately read from a stream.
//
// A regular file is read a few KB at a time and small reads are served from memory; the
// record's byte position stays the one truth, so LOC, SEEK(), EOF and every step back are what
// they were with one system read per byte. Which bytes may be served from a fill:
//   - A fill never reaches past the end of the file as it was: a read past it asks the system
//     again, so bytes another opener appends are seen as soon as the program reads that far.
//   - A fill stops short of bytes another opener holds LOCKed, so the program meets a locked
//     byte exactly where it reads it (the lock check runs once per fill).
//   - A fill is kept across statements only while no other opener may write the bytes: the
//     record denies writing (LOCK WRITE, LOCK READ WRITE), or it has no lock clause and no other
//     opener held write access when the fill was made. Otherwise (SHARED, LOCK READ, or a writer
//     at hand) it serves only the statement that made it: each LINE INPUT #, INPUT # item and
//     GET then starts from the file as it is.
//   - The record's own writes update the bytes they cover; a write through another record of
//     the same file, and LOCK, UNLOCK and CLOSE of the record, drop the fill.
// Streams (pipes, FIFOs, terminal lines, devices) are read only as far as the program asks, as
// without a read-ahead; their last bytes are kept so that a step back meets them again.
#pragma once

#include <cstdint>
#include <vector>

#include "files/private/file_records.h"

constexpr int64_t kReadAheadBytes = 8192;
constexpr int64_t kBufferedReadLimit = 1024;  // larger reads go straight to the system

struct file_buffer {
    std::vector<uint8_t> bytes;  // kReadAheadBytes once the record reads
    uint64_t start = 0;          // file offset of bytes[0]
    uint64_t size = 0;           // bytes held, 0 for none
    bool kept = false;           // the fill outlives the statement that made it
};

// Program thread; index = slot.
extern std::vector<file_buffer> file_buffers;

void read_ahead_reset(int32_t slot);            // a new or closed record holds nothing
void read_ahead_drop(int32_t slot);             // the bytes may have changed
void read_ahead_statement_start(int32_t slot);  // a fill of the last statement only goes
// After the record wrote [position, position + count): the fill takes the new bytes.
void read_ahead_wrote(int32_t slot, uint64_t position, const void* bytes, int64_t count);

// Reads of the record layer at the record's position, as os_read.
int32_t read_ahead_read(int32_t slot, uint8_t* bytes, int64_t count, int64_t* done);
int32_t stream_read(int32_t slot, uint8_t* bytes, int64_t count, int64_t* done);
// EOF of a stream opened for INPUT: -1 when no byte is held and the stream has ended (waits
// for the other side like a read).
int32_t stream_at_end(int32_t slot);
// A kept fill holds the byte at the record's position: the file is longer than the position.
bool read_ahead_holds_position(int32_t slot);

// The text readers' fast paths, taken only while the byte at the position is held.
inline bool read_ahead_byte(int32_t slot, uint8_t* byte) {
    file_buffer& buffer = file_buffers[static_cast<size_t>(slot)];
    file_record& record = file_records[static_cast<size_t>(slot)];
    const uint64_t into = record.byte_position - buffer.start;
    if (record.byte_position < buffer.start || into >= buffer.size) return false;
    *byte = buffer.bytes[into];
    ++record.byte_position;
    record.eof_hit = 0;
    return true;
}
// The held bytes from the position up to (not including) the next CR, LF or Ctrl+Z, at most
// max of them: consumed, and returned through *run.
size_t read_ahead_text_run(int32_t slot, const uint8_t** run, size_t max);
