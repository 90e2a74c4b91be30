// The operating-system calls under the file records on Windows. OPEN's lock clauses become
// CreateFile's share modes, so Windows itself refuses a conflicting opener, in this program or
// another; GetLastError becomes the layer's result codes.
#include <windows.h>

#include <string>

#include "files/private/file_records.h"
#include "files/private/os_calls.h"

namespace {

// Handles travel through the layer as int. Widening through intptr_t keeps the sign, so -1 becomes
// INVALID_HANDLE_VALUE again.
HANDLE handle_of(int handle) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle)); }

// LOCK READ shares writing only, LOCK WRITE reading only, both share nothing. Deleting and
// renaming stay open to others.
DWORD share_mode(bool deny_read, bool deny_write) {
    DWORD share = FILE_SHARE_DELETE;
    if (!deny_read) share |= FILE_SHARE_READ;
    if (!deny_write) share |= FILE_SHARE_WRITE;
    return share;
}

// Splits a 64-bit position into the two halves ReadFile and WriteFile take: 5 GiB (0x140000000)
// gives Offset 0x40000000 and OffsetHigh 1.
OVERLAPPED at_offset(int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset));
    at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
    return at;
}

// A transfer's length is a 32-bit DWORD, so larger counts go in pieces of at most 1 GiB; the
// looping callers move 2.5 GiB in three calls.
DWORD chunk_of(int64_t left) { return left > (1 << 30) ? (1u << 30) : static_cast<DWORD>(left); }

}  // namespace

// GetLastError of a failed open, as a result code.
int32_t open_error_code(int error_number, const char*) {
    switch (static_cast<DWORD>(error_number)) {
        case ERROR_FILE_NOT_FOUND:
            return kFileNotFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
        case ERROR_DIRECTORY:
            return kPathNotFound;
        case ERROR_ACCESS_DENIED:
        // How another opener's share mode shows itself: a conflicting open fails with this error.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return kAccessDenied;
        case ERROR_INVALID_DRIVE:
        case ERROR_NOT_READY:
        case ERROR_BAD_UNIT:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_PIPE_BUSY:
            return kDeviceUnavailable;
        case ERROR_TOO_MANY_OPEN_FILES:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return kAccessFault;
        default:
            // Any code not listed above, such as ERROR_INVALID_NAME for a malformed path, also
            // reads as a missing file.
            return kFileNotFound;
    }
}

// GetLastError of a failed read, write or size change, as a result code.
int32_t transfer_error_code(int error_number) {
    switch (static_cast<DWORD>(error_number)) {
        case ERROR_ACCESS_DENIED:
        case ERROR_LOCK_VIOLATION:
        case ERROR_SHARING_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return kAccessDenied;
        default:
            return kAccessFault;
    }
}

// On success the caller owns *handle and gives it back through os_file_close; on failure it stays
// -1. An existing file keeps its contents even with create set: emptying it is os_file_truncate's
// work.
int32_t os_file_open(const std::string& path, bool read, bool write, bool create, bool deny_read,
                     bool deny_write, int* handle) {
    *handle = -1;
    const DWORD access = (read ? GENERIC_READ : 0) | (write ? GENERIC_WRITE : 0);
    // A folder fails here with "access denied", as it did on the original system.
    HANDLE opened = CreateFileA(path.c_str(), access, share_mode(deny_read, deny_write), nullptr,
                                create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return open_error_code(static_cast<int>(GetLastError()), path.c_str());
    }
    *handle = static_cast<int>(reinterpret_cast<intptr_t>(opened));
    return 0;
}

bool os_file_describe(int handle, os_file_info* info) {
    const DWORD type = GetFileType(handle_of(handle));
    info->regular = type == FILE_TYPE_DISK;
    info->seekable = info->regular;
    // Both stay 0 when the handle is no disk file or its identity cannot be read, so a pair of
    // zeros identifies nothing.
    info->device = info->inode = 0;
    BY_HANDLE_FILE_INFORMATION identity{};
    if (info->regular && GetFileInformationByHandle(handle_of(handle), &identity)) {
        info->device = identity.dwVolumeSerialNumber;
        info->inode = (static_cast<uint64_t>(identity.nFileIndexHigh) << 32) | identity.nFileIndexLow;
    }
    // FILE_TYPE_UNKNOWN can be a real answer or a failure, and only the last error tells them
    // apart. The identity call above is skipped for that type, so it cannot overwrite the error.
    return type != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}

int32_t os_file_truncate(int handle) {
    LARGE_INTEGER zero{};
    // SetEndOfFile cuts at the file pointer, so the pointer must go to 0 first.
    if (SetFilePointerEx(handle_of(handle), zero, nullptr, FILE_BEGIN) && SetEndOfFile(handle_of(handle))) {
        return 0;
    }
    return transfer_error_code(static_cast<int>(GetLastError()));
}

// A negative offset means a stream without positions. Reaching the end is no error: with 6 bytes
// left and a count of 10, the result is 0 and *done is 6, so callers must compare *done with
// count.
int32_t os_file_read(int handle, int64_t offset, void* buffer, int64_t count, int64_t* done) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    *done = 0;
    if (offset < 0) {
        // A pipe: nothing waiting would block the program thread.
        DWORD waiting = 0;
        // With no buffer, the peek only counts the waiting bytes and removes none. If it fails for
        // a reason other than a broken pipe, the read below is still tried.
        if (PeekNamedPipe(handle_of(handle), nullptr, 0, nullptr, &waiting, nullptr)) {
            if (waiting == 0) return kWouldBlock;
        } else if (GetLastError() == ERROR_BROKEN_PIPE) {
            return 0;  // the writer is gone: the end
        }
        DWORD n = 0;
        // One read only, without looping for the rest: a second could block once the waiting bytes
        // are taken.
        if (ReadFile(handle_of(handle), bytes, chunk_of(count), &n, nullptr)) return *done = n, 0;
        return GetLastError() == ERROR_BROKEN_PIPE ? 0 : transfer_error_code(static_cast<int>(GetLastError()));
    }
    while (*done < count) {
        OVERLAPPED at = at_offset(offset + *done);
        DWORD n = 0;
        if (!ReadFile(handle_of(handle), bytes + *done, chunk_of(count - *done), &n, &at)) {
            const DWORD error = GetLastError();
            // A positioned read starting at or past the end fails with this code instead of
            // returning zero bytes.
            if (error == ERROR_HANDLE_EOF) break;
            return transfer_error_code(static_cast<int>(error));
        }
        if (n == 0) break;
        *done += n;
    }
    return 0;
}

int32_t os_file_write(int handle, int64_t offset, const void* buffer, int64_t count,
                      int64_t* done) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    *done = 0;
    while (*done < count) {
        OVERLAPPED at = at_offset(offset + *done);
        DWORD n = 0;
        // Without an OVERLAPPED, a stream's bytes go out at the handle's own position, and the
        // computed offset is ignored.
        if (!WriteFile(handle_of(handle), bytes + *done, chunk_of(count - *done), &n,
                       offset < 0 ? nullptr : &at)) {
            const DWORD error = GetLastError();
            // Once some bytes are out, the cause gives way to kShortWrite, and *done tells how
            // many were written.
            return *done > 0 ? kShortWrite : transfer_error_code(static_cast<int>(error));
        }
        // A successful call that moves nothing would otherwise repeat forever.
        if (n == 0) break;
        *done += n;
    }
    return *done < count ? kShortWrite : 0;
}

// Sleeps 0 to 10 ms whatever the handle's state: 250 becomes 10, -1 becomes 0. Returning therefore
// doesn't mean the handle is ready or that ms has passed.
void os_file_wait(int, bool, int32_t ms) { Sleep(ms > 10 ? 10 : static_cast<DWORD>(ms < 0 ? 0 : ms)); }

int64_t os_file_size(int handle) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_of(handle), &size)) return kNoAccess;
    return static_cast<int64_t>(size.QuadPart);
}

void os_file_close(int handle) {
    // The caller's copy of the number is unchanged, so it must be forgotten after this: Windows
    // may reuse the value for another object.
    if (handle != -1) CloseHandle(handle_of(handle));  // the system drops its LOCK ranges with it
}
