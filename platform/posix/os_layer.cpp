// The operating-system layer on POSIX: open, read, write, position, measure and close a record.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "files/private/file_records.h"
#include "files/private/serial.h"
#include "files/private/sharing.h"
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

int open_flags(bool read, bool write, int32_t creation) {
    int flags = O_CLOEXEC | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
    if (creation != kOpenExisting) flags |= O_CREAT;
    return flags;
}

// Opens a regular file; a folder counts as "access denied", as it did on the original system.
int open_regular(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

int64_t read_fully(int fd, uint8_t* buffer, int64_t count, int64_t offset, int* error) {
    int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, buffer + done, static_cast<size_t>(count - done),
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = errno;
            break;
        }
        if (n == 0) break;
        done += n;
    }
    return done;
}

}  // namespace

int32_t open_error_code(int error_number, const char* path) {
    switch (error_number) {
        case ENOENT: {
            // A missing file is "file not found"; a missing folder on the way "path not found".
            std::string folder = path;
            const size_t cut = folder.find_last_of('/');
            folder = cut == std::string::npos ? "." : cut == 0 ? "/" : folder.substr(0, cut);
            struct stat info;
            const bool folder_exists = ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
            return folder_exists ? kFileNotFound : kPathNotFound;
        }
        case ENOTDIR:
            return kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
        case EISDIR:
            return kAccessDenied;
        case ENXIO:
        case ENODEV:
            return kDeviceUnavailable;
        case EMFILE:
        case ENFILE:
        case EIO:
        case ENOSPC:
        case EDQUOT:
        case ENOMEM:
            return kAccessFault;
        default:
            return kFileNotFound;
    }
}

int32_t transfer_error_code(int error_number) {
    switch (error_number) {
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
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
    int fd = open_regular(path, open_flags(read, write, creation));
    if (fd < 0 && creation == kOpenOrCreateFallBack) {
        fd = open_regular(path, open_flags(true, false, creation));
        if (fd >= 0) {
            record.can_write = 0;
        } else {
            fd = open_regular(path, open_flags(false, true, creation));
            if (fd >= 0) record.can_read = 0;
        }
    }
    if (fd < 0) {
        const int32_t code = open_error_code(errno, path.c_str());
        free_file_slot(slot);
        return code;
    }
    // The sharing check comes before truncation: a refused OUTPUT leaves the file whole.
    const int32_t shared = share_attach(slot, fd, path);
    if (shared != 0) {
        ::close(fd);
        free_file_slot(slot);
        return shared;
    }
    if (creation == kCreateTruncate && record.can_write && ftruncate(fd, 0) != 0) {
        const int32_t code = transfer_error_code(errno);
        share_detach(slot);
        ::close(fd);
        free_file_slot(slot);
        return code;
    }
    file_handles[static_cast<size_t>(slot)] = fd;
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
    const int32_t locked = share_check_transfer(
        slot, static_cast<int64_t>(record->byte_position), count, false);
    if (locked != 0) return locked;
    int error = 0;
    const int64_t got = read_fully(file_handles[static_cast<size_t>(slot)], bytes, count,
                                   static_cast<int64_t>(record->byte_position), &error);
    record->byte_position += static_cast<uint64_t>(got);
    if (done) *done = got;
    if (error) return transfer_error_code(error);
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
    const int32_t locked = share_check_transfer(
        slot, static_cast<int64_t>(record->byte_position), count, true);
    if (locked != 0) return locked;
    const int fd = file_handles[static_cast<size_t>(slot)];
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    int64_t written = 0;
    while (written < count) {
        const ssize_t n = ::pwrite(fd, bytes + written, static_cast<size_t>(count - written),
                                   static_cast<off_t>(record->byte_position));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Part of the bytes went out before the failure: the write came short.
            if (done) *done = written;
            return written > 0 ? kShortWrite : transfer_error_code(errno);
        }
        if (n == 0) break;
        written += n;
        record->byte_position += static_cast<uint64_t>(n);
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
    struct stat info;
    if (fstat(file_handles[static_cast<size_t>(slot)], &info) != 0) return kNoAccess;
    return static_cast<int64_t>(info.st_size);
}

int32_t os_close(int32_t slot) {
    file_record* record = file_slot_record(slot);
    if (!record || !record->in_use) return kSlotNotInUse;
    const int fd = file_handles[static_cast<size_t>(slot)];
    share_detach(slot);
    if (record->com_port) {
        serial_close(slot);
    } else if (!record->is_screen && fd >= 0) {
        ::close(fd);
    }
    free_file_slot(slot);
    return 0;
}
