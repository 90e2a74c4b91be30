// The read-ahead of regular files and the kept bytes of streams (see read_ahead.h).
#include "files/private/read_ahead.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "files/private/os_calls.h"
#include "files/private/sharing.h"
#include "host/control.h"

std::vector<file_buffer> file_buffers;

namespace {

// Bytes of a stream kept before the position when the window is full: more than any step back.
constexpr uint64_t kStreamKept = 64;

// The length of the text before the first CR, LF or Ctrl+Z, eight bytes at a step: a byte
// below 27 sets its top bit in `low` (the lowest one set is exact), and only those are looked at.
size_t text_length(const uint8_t* bytes, size_t count) {
    constexpr uint64_t kOnes = 0x0101010101010101u, kTops = 0x8080808080808080u;
    size_t at = 0;
    while (at + 8 <= count) {
        uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        const uint64_t low = (word - kOnes * 27) & ~word & kTops;
        if (!low) {
            at += 8;
            continue;
        }
        at += static_cast<size_t>(std::countr_zero(low) >> 3);
        if (bytes[at] == 13 || bytes[at] == 10 || bytes[at] == 26) return at;
        ++at;
    }
    for (; at < count; ++at) {
        if (bytes[at] == 13 || bytes[at] == 10 || bytes[at] == 26) return at;
    }
    return count;
}

file_buffer& buffer_of(int32_t slot) {
    if (static_cast<size_t>(slot) >= file_buffers.size()) {
        file_buffers.resize(static_cast<size_t>(slot) + 1);
    }
    file_buffer& buffer = file_buffers[static_cast<size_t>(slot)];
    if (buffer.bytes.empty()) buffer.bytes.resize(kReadAheadBytes);
    return buffer;
}

int handle_of(int32_t slot) { return file_handles[static_cast<size_t>(slot)]; }

// Whether a fill may serve later statements: nobody else may write the bytes meanwhile.
bool fill_kept(int32_t slot, const file_record& record) {
    if (record.deny_write) return true;
    if (record.invites_writers) return false;
    return !share_others_may_write(slot);
}

// Fills from the record's position; `needed` bytes of it must not be locked by another opener.
int32_t fill(int32_t slot, file_record& record, file_buffer& buffer, int64_t needed) {
    buffer.size = 0;
    const auto at = static_cast<int64_t>(record.byte_position);
    const int64_t length = std::min<int64_t>(kReadAheadBytes, INT64_MAX - at);
    // LOCK READ WRITE keeps every other opener out: no one else can hold a LOCK here.
    const int64_t open = record.deny_read && record.deny_write
                             ? length
                             : share_unlocked_length(slot, at, length, false);
    if (open < std::min(needed, length)) return kAccessDenied;
    int64_t got = 0;
    const int32_t code = os_file_read(handle_of(slot), at, buffer.bytes.data(), open, &got);
    if (code != 0 && got < needed) return code;
    buffer.start = static_cast<uint64_t>(at);
    buffer.size = static_cast<uint64_t>(got);
    buffer.kept = fill_kept(slot, record);
    return 0;
}

// Waits for a stream, or parks the program thread when the program is being stopped.
void wait_for_stream(int32_t slot, bool write) {
    if (exit_in_progress.load(std::memory_order_acquire)) halt_program_thread();
    os_file_wait(handle_of(slot), write, 50);
}

// Room at the window's end: when it is full only the last bytes before the end stay.
void make_room(file_buffer& buffer) {
    if (buffer.size < buffer.bytes.size()) return;
    const uint64_t drop = buffer.size - kStreamKept;
    std::memmove(buffer.bytes.data(), buffer.bytes.data() + drop, kStreamKept);
    buffer.start += drop;
    buffer.size = kStreamKept;
}

// One more stretch of a stream at the window's end; false at its end, *code on a failure.
bool stream_more(int32_t slot, file_buffer& buffer, int64_t wanted, int32_t* code) {
    make_room(buffer);
    wanted = std::min<int64_t>(wanted, static_cast<int64_t>(buffer.bytes.size() - buffer.size));
    for (;;) {
        int64_t got = 0;
        *code = os_file_read(handle_of(slot), -1, buffer.bytes.data() + buffer.size, wanted, &got);
        if (*code == kWouldBlock) {
            wait_for_stream(slot, false);
            continue;
        }
        buffer.size += static_cast<uint64_t>(got);
        return *code == 0 && got > 0;
    }
}

int32_t finish_read(file_record& record, uint8_t* bytes, int64_t got, int64_t count,
                    int64_t* done) {
    record.byte_position += static_cast<uint64_t>(got);
    if (done) *done = got;
    if (got < count) {
        std::memset(bytes + got, 0, static_cast<size_t>(count - got));
        record.eof_hit = 1;
        return kShortRead;
    }
    record.eof_hit = 0;
    return 0;
}

}  // namespace

void read_ahead_reset(int32_t slot) {
    if (static_cast<size_t>(slot) >= file_buffers.size()) return;
    file_buffer& buffer = file_buffers[static_cast<size_t>(slot)];
    buffer.start = 0;
    buffer.size = 0;
    buffer.kept = false;
}

void read_ahead_drop(int32_t slot) {
    const file_record* record = file_slot_record(slot);
    // A stream's bytes cannot be read again: they stay.
    if (record && !record->is_regular) return;
    read_ahead_reset(slot);
}

void read_ahead_statement_start(int32_t slot) {
    if (static_cast<size_t>(slot) < file_buffers.size() && !file_buffers[slot].kept) {
        read_ahead_drop(slot);
    }
}

void read_ahead_wrote(int32_t slot, uint64_t position, const void* bytes, int64_t count) {
    if (static_cast<size_t>(slot) >= file_buffers.size() || count <= 0) return;
    file_buffer& buffer = file_buffers[static_cast<size_t>(slot)];
    const uint64_t end = buffer.start + buffer.size;
    const uint64_t from = std::max(position, buffer.start);
    const uint64_t to = std::min(position + static_cast<uint64_t>(count), end);
    if (from >= to) return;
    std::memcpy(buffer.bytes.data() + (from - buffer.start),
                static_cast<const uint8_t*>(bytes) + (from - position), to - from);
}

int32_t read_ahead_read(int32_t slot, uint8_t* bytes, int64_t count, int64_t* done) {
    file_record& record = file_records[static_cast<size_t>(slot)];
    file_buffer& buffer = buffer_of(slot);
    const uint64_t at = record.byte_position;
    const bool held = at >= buffer.start && buffer.size > 0 &&
                      at + static_cast<uint64_t>(count) <= buffer.start + buffer.size;
    if (!held) {
        const int32_t code = fill(slot, record, buffer, count);
        if (code != 0) return code;
    }
    const int64_t got =
        std::min<int64_t>(count, static_cast<int64_t>(buffer.start + buffer.size - at));
    std::memcpy(bytes, buffer.bytes.data() + (at - buffer.start), static_cast<size_t>(got));
    return finish_read(record, bytes, got, count, done);
}

int32_t stream_read(int32_t slot, uint8_t* bytes, int64_t count, int64_t* done) {
    file_record& record = file_records[static_cast<size_t>(slot)];
    file_buffer& buffer = buffer_of(slot);
    uint64_t at = record.byte_position;
    // A position the kept bytes do not reach (SEEK on a device) starts a new window there.
    if (at < buffer.start || at > buffer.start + buffer.size) {
        buffer.start = at;
        buffer.size = 0;
    }
    int64_t got = 0;
    int32_t code = 0;
    while (got < count) {
        const uint64_t held = buffer.start + buffer.size - (at + static_cast<uint64_t>(got));
        if (held > 0) {
            const auto take = static_cast<int64_t>(std::min<uint64_t>(held, count - got));
            std::memcpy(bytes + got, buffer.bytes.data() + (at + got - buffer.start),
                        static_cast<size_t>(take));
            got += take;
            continue;
        }
        if (!stream_more(slot, buffer, count - got, &code)) break;
        at = record.byte_position;  // the window may have moved; the position has not
    }
    if (code != 0) {
        record.byte_position += static_cast<uint64_t>(got);
        if (done) *done = got;
        return code;
    }
    return finish_read(record, bytes, got, count, done);
}

int32_t stream_at_end(int32_t slot) {
    file_record& record = file_records[static_cast<size_t>(slot)];
    file_buffer& buffer = buffer_of(slot);
    const uint64_t at = record.byte_position;
    if (at >= buffer.start && at < buffer.start + buffer.size) return 0;
    if (record.eof_hit) return -1;
    if (at != buffer.start + buffer.size) {
        buffer.start = at;
        buffer.size = 0;
    }
    int32_t code = 0;
    if (stream_more(slot, buffer, 1, &code)) return 0;
    return code == 0 ? -1 : 0;  // a failure is for the next read to report
}

bool read_ahead_holds_position(int32_t slot) {
    if (static_cast<size_t>(slot) >= file_buffers.size()) return false;
    const file_buffer& buffer = file_buffers[static_cast<size_t>(slot)];
    const uint64_t at = file_records[static_cast<size_t>(slot)].byte_position;
    return buffer.kept && at >= buffer.start && at < buffer.start + buffer.size;
}

size_t read_ahead_text_run(int32_t slot, const uint8_t** run, size_t max) {
    if (static_cast<size_t>(slot) >= file_buffers.size()) return 0;
    file_buffer& buffer = file_buffers[static_cast<size_t>(slot)];
    file_record& record = file_records[static_cast<size_t>(slot)];
    const uint64_t at = record.byte_position;
    if (at < buffer.start || at >= buffer.start + buffer.size) return 0;
    const uint8_t* from = buffer.bytes.data() + (at - buffer.start);
    const size_t length =
        text_length(from, std::min<uint64_t>(buffer.start + buffer.size - at, max));
    *run = from;
    record.byte_position += length;
    if (length) record.eof_hit = 0;
    return length;
}
