// The record layer: open, read, write, position, measure and close one record, over the
// operating-system calls of os_calls.h, the read-ahead and the sharing locks.
#include <cstring>
#include <string>

#include "files/private/file_records.h"
#include "files/private/os_calls.h"
#include "files/private/read_ahead.h"
#include "files/private/serial.h"
#include "files/private/sharing.h"
#include "host/control.h"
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

// Opens with the record's access and, for RANDOM and BINARY without an ACCESS clause, the
// fall-backs to reading only and then writing only.
int32_t open_with_fall_back(const std::string& path, file_record& record, int32_t creation,
                            int* handle) {
    const bool create = creation != kOpenExisting;
    int32_t code = os_file_open(path, record.can_read, record.can_write, create, handle);
    if (code == 0 || creation != kOpenOrCreateFallBack) return code;
    if (os_file_open(path, true, false, create, handle) == 0) {
        record.can_write = 0;
        return 0;
    }
    if (os_file_open(path, false, true, create, handle) == 0) {
        record.can_read = 0;
        return 0;
    }
    return code;
}

// The other records of this program on the same file: what they read ahead is gone.
void drop_other_fills(int32_t slot, const file_record& record) {
    for (size_t other = 0; other < file_records.size(); ++other) {
        const file_record& peer = file_records[other];
        if (static_cast<int32_t>(other) != slot && peer.in_use && peer.is_regular &&
            peer.file_inode == record.file_inode && peer.file_device == record.file_device) {
            read_ahead_reset(static_cast<int32_t>(other));
        }
    }
}

// A stream write of every byte, waiting while the other side is full.
int32_t stream_write(int32_t slot, const uint8_t* bytes, int64_t count, int64_t* done) {
    const int handle = file_handles[static_cast<size_t>(slot)];
    *done = 0;
    for (;;) {
        int64_t went = 0;
        const int32_t code = os_file_write(handle, -1, bytes + *done, count - *done, &went);
        *done += went;
        if (code != kWouldBlock) return code;
        if (exit_in_progress.load(std::memory_order_acquire)) halt_program_thread();
        os_file_wait(handle, true, 50);
    }
}

}  // namespace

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
    int handle = -1;
    int32_t code = open_with_fall_back(path, record, creation, &handle);
    os_file_info info{};
    if (code == 0 && !os_file_describe(handle, &info)) code = kAccessFault;
    if (code != 0) {
        os_file_close(handle);
        free_file_slot(slot);
        return code;
    }
    record.is_regular = info.regular;
    record.is_seekable = info.seekable;
    record.file_device = info.device;
    record.file_inode = info.inode;
    // The sharing check comes before truncation: a refused OUTPUT leaves the file whole.
    const int32_t shared = info.regular ? share_attach(slot, handle, path) : 0;
    if (shared != 0) {
        os_file_close(handle);
        free_file_slot(slot);
        return shared;
    }
    // Only a file has a length to cut: a device or a pipe opened for OUTPUT is written as it is.
    if (creation == kCreateTruncate && record.can_write && info.regular) {
        code = os_file_truncate(handle);
        if (code != 0) {
            share_detach(slot);
            os_file_close(handle);
            free_file_slot(slot);
            return code;
        }
        drop_other_fills(slot, record);  // what the program's other numbers read ahead is gone
    }
    file_handles[static_cast<size_t>(slot)] = handle;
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
    if (!record->is_regular) return stream_read(slot, bytes, count, done);
    if (count <= kBufferedReadLimit) return read_ahead_read(slot, bytes, count, done);
    const auto at = static_cast<int64_t>(record->byte_position);
    const int32_t locked = share_check_transfer(slot, at, count, false);
    if (locked != 0) return locked;
    int64_t got = 0;
    const int32_t code =
        os_file_read(file_handles[static_cast<size_t>(slot)], at, bytes, count, &got);
    record->byte_position += static_cast<uint64_t>(got);
    if (done) *done = got;
    if (code != 0) return code;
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
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (record->com_port) return serial_write(slot, bytes, count, done);
    if (position >= 0) record->byte_position = static_cast<uint64_t>(position);
    int64_t written = 0;
    int32_t code = 0;
    if (record->is_regular) {
        const auto at = static_cast<int64_t>(record->byte_position);
        // LOCK READ WRITE keeps every other opener out: no one else can hold a LOCK here.
        if (!(record->deny_read && record->deny_write)) {
            code = share_check_transfer(slot, at, count, true);
            if (code != 0) return code;
        }
        code = os_file_write(file_handles[static_cast<size_t>(slot)], at, bytes, count, &written);
        if (code == 0) {
            read_ahead_wrote(slot, record->byte_position, bytes, count);
        } else {
            read_ahead_drop(slot);
        }
        if (written > 0) drop_other_fills(slot, *record);
    } else {
        // A pipe, terminal or device has no place to write at: the position counts the bytes.
        code = stream_write(slot, bytes, count, &written);
    }
    record->byte_position += static_cast<uint64_t>(written);
    if (done) *done = written;
    return code;
}

int32_t os_seek(int32_t slot, int64_t offset) {
    file_record* record = file_slot_record(slot);
    if (!record || !record->in_use) return kSlotNotInUse;
    if (offset < 0) return kBadArgument;
    if (record->is_screen || record->com_port) return kNoAccess;
    // A pipe or a terminal line goes on in order only.
    if (!record->is_seekable && static_cast<uint64_t>(offset) != record->byte_position) {
        return kNoAccess;
    }
    record->byte_position = static_cast<uint64_t>(offset);
    return 0;
}

int64_t os_size(int32_t slot) {
    file_record* record = file_slot_record(slot);
    if (!record || !record->in_use) return kSlotNotInUse;
    if (record->is_screen) return kBadArgument;
    return os_file_size(file_handles[static_cast<size_t>(slot)]);
}

int32_t os_close(int32_t slot) {
    file_record* record = file_slot_record(slot);
    if (!record || !record->in_use) return kSlotNotInUse;
    const int handle = file_handles[static_cast<size_t>(slot)];
    share_detach(slot);
    read_ahead_reset(slot);
    if (record->com_port) {
        serial_close(slot);
    } else if (!record->is_screen) {
        os_file_close(handle);
    }
    free_file_slot(slot);
    return 0;
}
