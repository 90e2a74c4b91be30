// OPEN in both of its forms.
#include <cstdlib>

#include "errors/errors.h"
#include "files/files.h"
#include "files/private/file_records.h"
#include "strings/strings.h"

namespace {

// Record lengths above this would ask for a giant record buffer.
constexpr int64_t kMaxRecordLength = 1 << 24;

// Only for codes from os_open; later transfers go through file_error_of. A code without its own
// case, kFileNotFound among them, ends as 53.
int32_t open_failure_error(int32_t code) {
    switch (code) {
        case kPathNotFound:
            return 76;
        case kAccessDenied:
            return 70;
        case kDeviceUnavailable:
            return 68;
        case kBadDeviceName:
            return 64;
        case kAccessFault:
            return 75;
        default:
            return 53;
    }
}

// INPUT needs an existing file and OUTPUT empties one. RANDOM and BINARY may settle for fewer
// rights only without an ACCESS clause; with one, the open gets the rights asked for or fails.
int32_t creation_of(int32_t mode, bool access_given) {
    switch (mode) {
        case kOpenInput:
            return kOpenExisting;
        case kOpenOutput:
            return kCreateTruncate;
        case kOpenAppend:
            return kOpenOrCreate;
        default:
            return access_given ? kOpenOrCreate : kOpenOrCreateFallBack;
    }
}

// INPUT: a first byte of Ctrl+Z ends the text at once.
bool check_first_byte(int32_t slot) {
    uint8_t first = 0;
    // A short read is no failure here: the file may have shrunk since its size was taken.
    const int32_t code = os_read(slot, 0, &first, 1, nullptr);
    if (code != 0 && code != kShortRead) {
        runtime_error(code == kAccessDenied ? 70 : 75);
        return false;
    }
    file_records[static_cast<size_t>(slot)].eof_hit = code == 0 && first == 26;
    // The probe moved the position to 1, so it goes back for the first statement to read that byte
    // again.
    os_seek(slot, 0);
    return true;
}

bool finish_open(int32_t slot, int32_t mode, int64_t record_length) {
    file_record& record = file_records[static_cast<size_t>(slot)];
    // The first four OPEN modes have the same values as the stored modes. APPEND (5) has no stored
    // counterpart and differs from OUTPUT only in where it starts.
    record.file_mode = static_cast<uint8_t>(mode == kOpenAppend ? kModeOutput : mode);
    record.print_column = 1;
    if (mode == kOpenRandom) {
        record.record_length = static_cast<uint64_t>(record_length);
        record.record_buffer = static_cast<uint8_t*>(std::calloc(record.record_length, 1));
        if (!record.record_buffer) {
            runtime_error(7);
            return false;
        }
    }
    // The screen has no handle to ask. A negative result code fails both tests below, like an
    // empty file.
    const int64_t size = record.is_screen ? 0 : os_size(slot);
    if (mode == kOpenAppend && size > 0) os_seek(slot, size);
    if (mode == kOpenInput && size > 0) return check_first_byte(slot);
    return true;
}

}  // namespace

void open_file(string_desc* name, int32_t mode, int32_t access, int32_t lock, int32_t number,
               int64_t record_length, bool length_given) {
    if (pending_error) return;
    // -1 also means no length, so RANDOM gets the 128 bytes passed at the end. Any other length is
    // checked in every mode, though only RANDOM uses it.
    if (length_given && record_length == -1) length_given = false;
    if (length_given && (record_length < 1 || record_length > kMaxRecordLength)) {
        return runtime_error(5);
    }
    if (number < 1 || number > kMaxFileNumber) return runtime_error(52);
    // Checked before os_open, so an OUTPUT on a number in use cannot truncate the file.
    if (file_slot_of_number(number) >= 0) return runtime_error(55);
    if (mode == 0) mode = kOpenRandom;
    if (mode < kOpenRandom || mode > kOpenAppend) return runtime_error(5);
    bool read = mode == kOpenRandom || mode == kOpenBinary || mode == kOpenInput;
    bool write = mode != kOpenInput;
    // The clause replaces the rights of the mode rather than narrowing them.
    if (access != kAccessNone) {
        read = access != kAccessWrite;
        write = access != kAccessRead;
    }
    const bool deny_read = lock == kLockReadWrite || lock == kLockRead;
    const bool deny_write = lock == kLockReadWrite || lock == kLockWrite;
    int32_t slot = -1;
    const int32_t code = os_open(name, read, write, deny_read, deny_write,
                                 creation_of(mode, access != kAccessNone), &slot);
    if (code < 0) return runtime_error(open_failure_error(code));
    // SHARED denies nothing, like no clause at all; this flag keeps the two apart.
    file_records[static_cast<size_t>(slot)].invites_writers =
        lock == kLockShared || lock == kLockRead;
    // Bound before finish_open, so that a failure there can be undone by number, even with its
    // error pending.
    bind_file_number(number, slot);
    if (!finish_open(slot, mode, length_given ? record_length : 128)) close_file_number(number);
}

void open_file_classic(string_desc* mode, int32_t number, string_desc* name, int64_t record_length,
                       bool length_given) {
    if (pending_error) return;
    if (!mode || mode->len < 1) return runtime_error(54);
    int32_t chosen = 0;
    // Only the first character counts, in either case: 'O' (0x4F) becomes 'o' (0x6F).
    switch (mode->chars[0] | 0x20) {
        case 'r':
            chosen = kOpenRandom;
            break;
        case 'b':
            chosen = kOpenBinary;
            break;
        case 'i':
            chosen = kOpenInput;
            break;
        case 'o':
            chosen = kOpenOutput;
            break;
        case 'a':
            chosen = kOpenAppend;
            break;
        default:
            return runtime_error(54);
    }
    open_file(name, chosen, kAccessNone, kLockNone, number, record_length, length_given);
}
