// Sharing between openers of one file: OPEN's denials and LOCK's ranges as locks that other
// processes and other file numbers of this program run into.
#pragma once

#include <cstdint>
#include <string>

// Marker bytes of the sharing locks lie here, far past any real data; LOCK ranges end below.
constexpr int64_t kShareMarkerBase = INT64_MAX - 64;

// After a regular file's open: 0, or kAccessDenied when another opener's access or denial
// conflicts with this record's (the record is then detached again).
int32_t share_attach(int32_t slot, int fd, const std::string& path);
void share_detach(int32_t slot);  // at close: every lock of the record goes
// 0, or kAccessDenied when another opener has LOCKed bytes of the transfer.
int32_t share_check_transfer(int32_t slot, int64_t position, int64_t count, bool write);
// How many bytes from the position on another opener's LOCK leaves free for a transfer (count
// when none of them is held).
int64_t share_unlocked_length(int32_t slot, int64_t position, int64_t count, bool write);
// Another opener holds write access to the record's file now.
bool share_others_may_write(int32_t slot);
// LOCK and UNLOCK of the byte range [start, end]: kAccessDenied when held elsewhere (or, for
// UNLOCK, not locked by this record), kBadArgument for a range past the markers.
int32_t share_lock_range(int32_t slot, int64_t start, int64_t end);
int32_t share_unlock_range(int32_t slot, int64_t start, int64_t end);
void share_reset();  // closes every locking descriptor; start-up and tests
