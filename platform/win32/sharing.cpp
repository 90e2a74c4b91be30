// LOCK and UNLOCK on Windows: byte-range locks of the record's own handle. Windows enforces
// them on every other handle's reads and writes, in this process and others, so the layer has
// no checks of its own; OPEN's denials are CreateFile's share modes (os_layer.cpp).
#include <windows.h>

#include <vector>

#include "files/private/file_records.h"
#include "files/private/sharing.h"

namespace {

HANDLE handle_of(int32_t slot) {
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(file_handles[static_cast<size_t>(slot)]));
}

// [start, end] as LockFileEx's offset and length; a lock may reach past the end of the file.
bool range(int64_t start, int64_t end, OVERLAPPED* at, DWORD* low, DWORD* high) {
    if (start < 0 || end < start || end >= kShareMarkerBase) return false;
    const uint64_t length = static_cast<uint64_t>(end - start) + 1;
    *at = OVERLAPPED{};
    at->Offset = static_cast<DWORD>(start);
    at->OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(start) >> 32);
    *low = static_cast<DWORD>(length);
    *high = static_cast<DWORD>(length >> 32);
    return true;
}

int32_t lock_error() {
    const DWORD error = GetLastError();
    return error == ERROR_LOCK_VIOLATION || error == ERROR_NOT_LOCKED ||
                   error == ERROR_ACCESS_DENIED || error == ERROR_IO_PENDING
               ? kAccessDenied
               : kAccessFault;
}

}  // namespace

int32_t share_attach(int32_t, int, const std::string&) { return 0; }
void share_detach(int32_t) {}
int32_t share_check_transfer(int32_t, int64_t, int64_t, bool) { return 0; }

// How much of [position, position + count) can be read before bytes another opener has
// LOCKed: Windows refuses a whole read that touches them, so the longest readable start is
// found by halving. Only reads are asked about (the read-ahead's fills).
int64_t share_unlocked_length(int32_t slot, int64_t position, int64_t count, bool) {
    static std::vector<uint8_t> scratch;
    auto readable = [&](int64_t length) {
        if (length <= 0) return true;
        scratch.resize(static_cast<size_t>(length));
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(static_cast<uint64_t>(position));
        at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(position) >> 32);
        DWORD n = 0;
        return ReadFile(handle_of(slot), scratch.data(), static_cast<DWORD>(length), &n, &at) ||
               GetLastError() != ERROR_LOCK_VIOLATION;
    };
    if (count > (1 << 30)) count = 1 << 30;
    if (readable(count)) return count;
    int64_t good = 0, bad = count;
    while (bad - good > 1) {
        const int64_t middle = good + (bad - good) / 2;
        (readable(middle) ? good : bad) = middle;
    }
    return good;
}

// Windows' share modes and locks guard what other openers write; the layer cannot see them.
bool share_others_may_write(int32_t) { return true; }

int32_t share_lock_range(int32_t slot, int64_t start, int64_t end) {
    if (end > kShareMarkerBase - 1) end = kShareMarkerBase - 1;  // "the whole file"
    OVERLAPPED at;
    DWORD low = 0, high = 0;
    if (!range(start, end, &at, &low, &high)) return kBadArgument;
    if (!LockFileEx(handle_of(slot), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, low,
                    high, &at)) {
        return lock_error();
    }
    return 0;
}

int32_t share_unlock_range(int32_t slot, int64_t start, int64_t end) {
    if (end > kShareMarkerBase - 1) end = kShareMarkerBase - 1;
    OVERLAPPED at;
    DWORD low = 0, high = 0;
    if (!range(start, end, &at, &low, &high)) return kBadArgument;
    if (!UnlockFileEx(handle_of(slot), 0, low, high, &at)) return lock_error();
    return 0;
}

void share_reset() {}
