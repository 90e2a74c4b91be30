// The operating-system calls under the file records, one small function each, so that the
// records, the read-ahead and the statements above them stay free of system headers (the POSIX
// versions are in platform/posix/os_layer.cpp). Handles are the system's descriptors (-1 for
// none); results are 0 or a result code of file_records.h.
#pragma once

#include <cstdint>
#include <string>

// Internal code of a stream transfer that would have to wait; never reaches a statement.
constexpr int32_t kWouldBlock = -100;

struct os_file_info {
    bool regular;   // a regular file: positioned transfers, truncation, sharing, read-ahead
    bool seekable;  // the system keeps a position (regular files, /dev/null, /dev/zero)
    uint64_t device, inode;  // the file's identity: two records of one file share it
};

// Opens without ever waiting (a FIFO without a peer, a terminal line): a folder and a FIFO asked
// for reading and writing at once (its own reads would wait for its own writes) are refused with
// kAccessDenied, a FIFO for writing without a reader with kDeviceUnavailable.
int32_t os_file_open(const std::string& path, bool read, bool write, bool create, int* handle);
bool os_file_describe(int handle, os_file_info* info);
int32_t os_file_truncate(int handle);  // to zero length
// Positioned (offset >= 0): reads until count or the end of the file. Stream (offset -1): one
// read of what is there; kWouldBlock when nothing is, 0 with *done 0 at the end.
int32_t os_file_read(int handle, int64_t offset, void* buffer, int64_t count, int64_t* done);
// Positioned (offset >= 0) or stream (offset -1) write of all bytes; a stream that is full gives
// kWouldBlock with *done the bytes that went. A reader that is gone is an error, never a signal.
int32_t os_file_write(int handle, int64_t offset, const void* buffer, int64_t count, int64_t* done);
// Waits at most ms milliseconds for a stream to be readable (or ended) or writable.
void os_file_wait(int handle, bool write, int32_t ms);
int64_t os_file_size(int handle);  // size in bytes, or kNoAccess
void os_file_close(int handle);
