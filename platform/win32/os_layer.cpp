// The operating-system layer on Windows: open, read, write, position, measure and close a
// record through Win32. OPEN's lock clauses become CreateFile's share modes, so Windows
// itself refuses a conflicting opener, in this program or another.
#include <windows.h>

#include <cstring>
#include <string>

#include "files/private/file_records.h"
#include "files/private/serial.h"
#include "strings/strings.h"

namespace {

bool starts_with_nocase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != prefix[i]) return false;
    }
    return true;
}

HANDLE handle_of(int32_t slot) {
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(file_handles[static_cast<size_t>(slot)]));
}

// LOCK READ shares writing only, LOCK WRITE reading only, both share nothing. Deleting and
// renaming stay open to others, as on the original system.
DWORD share_mode(bool deny_read, bool deny_write) {
    DWORD share = FILE_SHARE_DELETE;
    if (!deny_read) share |= FILE_SHARE_READ;
    if (!deny_write) share |= FILE_SHARE_WRITE;
    return share;
}

HANDLE open_regular(const std::string& path, bool read, bool write, bool deny_read,
                    bool deny_write, int32_t creation) {
    const DWORD access = (read ? GENERIC_READ : 0) | (write ? GENERIC_WRITE : 0);
    const DWORD disposition = creation == kOpenExisting ? OPEN_EXISTING : OPEN_ALWAYS;
    HANDLE handle = CreateFileA(path.c_str(), access, share_mode(deny_read, deny_write), nullptr,
                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return handle;
    // A folder, a pipe or a device is no file of this layer: "access denied", as a folder was.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

bool seek_to(HANDLE handle, uint64_t position) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(position);
    return SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) != 0;
}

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
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return kAccessDenied;
        case ERROR_INVALID_DRIVE:
        case ERROR_NOT_READY:
        case ERROR_BAD_UNIT:
        case ERROR_DEV_NOT_EXIST:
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

int32_t os_open(string_desc* name, bool read, bool write, bool deny_read, bool deny_write,
                int32_t creation, int32_t* slot_out) {
    const int32_t slot = take_file_slot();
    file_record& record = file_records[static_cast<size_t>(slot)];
    const std::string path(reinterpret_cast<const char*>(name->chars),
                           static_cast<size_t>(name->len > 0 ? name->len : 0));
    // A NUL inside the name would open a different, shorter name.
    if (path.empty() || path.find('\0') != std::string::npos) {
        free_file_slot(slot);
        return kBadDeviceName;
    }
    if (starts_with_nocase(path, "SCRN:")) {
        record.is_screen = 1;
        record.in_use = 1;
        *slot_out = slot;
        return 0;
    }
    record.can_read = read;
    record.can_write = write;
    record.deny_read = deny_read;
    record.deny_write = deny_write;
    if (is_serial_name(path)) {
        int32_t code = parse_serial_settings(path, &record.serial) ? 0 : kBadDeviceName;
        if (code == 0) code = serial_open(slot, read, write);
        if (code != 0) {
            free_file_slot(slot);
            return code;
        }
        record.in_use = 1;
        *slot_out = slot;
        return 0;
    }
    HANDLE handle = open_regular(path, read, write, deny_read, deny_write, creation);
    if (handle == INVALID_HANDLE_VALUE && creation == kOpenOrCreateFallBack) {
        handle = open_regular(path, true, false, deny_read, deny_write, creation);
        if (handle != INVALID_HANDLE_VALUE) {
            record.can_write = 0;
        } else {
            handle = open_regular(path, false, true, deny_read, deny_write, creation);
            if (handle != INVALID_HANDLE_VALUE) record.can_read = 0;
        }
    }
    if (handle == INVALID_HANDLE_VALUE) {
        const int32_t code = open_error_code(static_cast<int>(GetLastError()), path.c_str());
        free_file_slot(slot);
        return code;
    }
    // Truncation comes after the share check that CreateFile made: a refused OUTPUT leaves the
    // file whole.
    if (creation == kCreateTruncate && record.can_write &&
        (!seek_to(handle, 0) || !SetEndOfFile(handle))) {
        const int32_t code = transfer_error_code(static_cast<int>(GetLastError()));
        CloseHandle(handle);
        free_file_slot(slot);
        return code;
    }
    file_handles[static_cast<size_t>(slot)] = static_cast<int>(reinterpret_cast<intptr_t>(handle));
    record.in_use = 1;
    *slot_out = slot;
    return 0;
}

int32_t os_read(int32_t slot, int64_t position, void* buffer, int64_t count, int64_t* done) {
    if (done) *done = 0;
    file_record* record = file_slot_record(slot);
    if (!record || !record->in_use) return kSlotNotInUse;
    if (record->is_screen) return kBadArgument;
    if (!record->can_read) return kNoAccess;
    if (count < 0 || position < -1) return kBadArgument;
    auto* bytes = static_cast<uint8_t*>(buffer);
    if (record->com_port) return serial_read(slot, bytes, count, done);
    if (position >= 0) record->byte_position = static_cast<uint64_t>(position);
    HANDLE handle = handle_of(slot);
    int64_t got = 0;
    DWORD error = 0;
    if (!seek_to(handle, record->byte_position)) error = GetLastError();
    while (!error && got < count) {
        const int64_t left = count - got;
        const DWORD chunk = left > (1 << 30) ? (1u << 30) : static_cast<DWORD>(left);
        DWORD n = 0;
        if (!ReadFile(handle, bytes + got, chunk, &n, nullptr)) {
            error = GetLastError();
            break;
        }
        if (n == 0) break;
        got += n;
    }
    record->byte_position += static_cast<uint64_t>(got);
    if (done) *done = got;
    if (error) return transfer_error_code(static_cast<int>(error));
    if (got < count) {
        std::memset(bytes + got, 0, static_cast<size_t>(count - got));
        record->eof_hit = 1;
        return kShortRead;
    }
    record->eof_hit = 0;
    return 0;
}

int32_t os_write(int32_t slot, int64_t position, const void* buffer, int64_t count, int64_t* done) {
    if (done) *done = 0;
    file_record* record = file_slot_record(slot);
    if (!record || !record->in_use) return kSlotNotInUse;
    if (record->is_screen) return kBadArgument;
    if (!record->can_write) return kNoAccess;
    if (count < 0 || position < -1) return kBadArgument;
    if (record->com_port) {
        return serial_write(slot, static_cast<const uint8_t*>(buffer), count, done);
    }
    if (position >= 0) record->byte_position = static_cast<uint64_t>(position);
    HANDLE handle = handle_of(slot);
    if (!seek_to(handle, record->byte_position)) {
        return transfer_error_code(static_cast<int>(GetLastError()));
    }
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    int64_t written = 0;
    while (written < count) {
        const int64_t left = count - written;
        const DWORD chunk = left > (1 << 30) ? (1u << 30) : static_cast<DWORD>(left);
        DWORD n = 0;
        if (!WriteFile(handle, bytes + written, chunk, &n, nullptr)) {
            // Part of the bytes went out before the failure: the write came short.
            if (done) *done = written;
            return written > 0 ? kShortWrite : transfer_error_code(static_cast<int>(GetLastError()));
        }
        if (n == 0) break;
        written += n;
        record->byte_position += n;
    }
    if (done) *done = written;
    return written < count ? kShortWrite : 0;
}

int32_t os_seek(int32_t slot, int64_t offset) {
    file_record* record = file_slot_record(slot);
    if (!record || !record->in_use) return kSlotNotInUse;
    if (offset < 0) return kBadArgument;
    if (record->is_screen || record->com_port) return kNoAccess;
    record->byte_position = static_cast<uint64_t>(offset);
    return 0;
}

int64_t os_size(int32_t slot) {
    file_record* record = file_slot_record(slot);
    if (!record || !record->in_use) return kSlotNotInUse;
    if (record->is_screen) return kBadArgument;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle_of(slot), &size)) return kNoAccess;
    return static_cast<int64_t>(size.QuadPart);
}

int32_t os_close(int32_t slot) {
    file_record* record = file_slot_record(slot);
    if (!record || !record->in_use) return kSlotNotInUse;
    if (record->com_port) {
        serial_close(slot);
    } else if (!record->is_screen && file_handles[static_cast<size_t>(slot)] != -1) {
        CloseHandle(handle_of(slot));  // the system drops the handle's LOCK ranges with it
    }
    free_file_slot(slot);
    return 0;
}
