// Sharing between openers of one file: the lock clause of OPEN and the ranges of LOCK, built on
// open-file-description locks so that two processes and two file numbers of one program see
// each other, and a crashed program's locks vanish with its descriptors.
//
// Every record of a regular file keeps a second descriptor of its own for locking. Far past any
// real data it holds shared locks on marker bytes: one while it reads, one while it writes, one
// while it denies reading and one while it denies writing. A new opener asks with F_OFD_GETLK
// whether another description holds the marker its access or denial conflicts with. LOCK
// ranges are exclusive locks on the same descriptor; reads and writes of the other openers ask
// before touching their bytes, since Linux locks bind only those who ask.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "files/private/file_records.h"
#include "files/private/sharing.h"

namespace {

enum : int64_t {
    kMarkReaders = kShareMarkerBase,
    kMarkWriters = kShareMarkerBase + 1,
    kMarkDenyRead = kShareMarkerBase + 2,
    kMarkDenyWrite = kShareMarkerBase + 3,
    kMarkGate = kShareMarkerBase + 8,  // held for the moment of one opener's check and take
};

struct share_state {
    int fd = -1;           // the locking descriptor, -1 for records that do not share
    bool readable = false;  // the descriptor may take shared locks
    bool writable = false;  // the descriptor may take exclusive locks
    std::vector<std::pair<int64_t, int64_t>> ranges;  // LOCKed [start, end], ours
};

std::vector<share_state> states;  // index = slot

share_state& state_of(int32_t slot) {
    if (static_cast<size_t>(slot) >= states.size()) states.resize(static_cast<size_t>(slot) + 1);
    return states[static_cast<size_t>(slot)];
}

int lock_call(int fd, int command, short type, int64_t start, int64_t length) {
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(start);
    lock.l_len = static_cast<off_t>(length);
    int result;
    do {
        result = fcntl(fd, command, &lock);
    } while (result < 0 && errno == EINTR);
    return result;
}

// Another description holds a lock on the range that a lock of the given type would meet.
bool held_by_others(int fd, short type, int64_t start, int64_t length) {
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(start);
    lock.l_len = static_cast<off_t>(length);
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
    return lock.l_type != F_UNLCK;
}

// A description of the same file that may lock both ways when the file allows it.
int open_lock_descriptor(int fd, const std::string& path, bool* readable, bool* writable) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int modes[] = {O_RDWR, O_RDONLY, O_WRONLY};
    for (const int mode : modes) {
        for (const std::string& name : {self, path}) {
            const int lock_fd = ::open(name.c_str(), mode | O_CLOEXEC | O_NOCTTY);
            if (lock_fd < 0) continue;
            *readable = mode != O_WRONLY;
            *writable = mode != O_RDONLY;
            return lock_fd;
        }
    }
    return -1;
}

// The length of [start, end] kept below the markers; 0 when nothing of it is.
int64_t clamped_length(int64_t start, int64_t end) {
    if (start >= kShareMarkerBase || end < start) return 0;
    if (end >= kShareMarkerBase) end = kShareMarkerBase - 1;
    return end - start + 1;
}

bool conflicts(int fd, const file_record& record) {
    if (record.can_read && held_by_others(fd, F_WRLCK, kMarkDenyRead, 1)) return true;
    if (record.can_write && held_by_others(fd, F_WRLCK, kMarkDenyWrite, 1)) return true;
    if (record.deny_read && held_by_others(fd, F_WRLCK, kMarkReaders, 1)) return true;
    if (record.deny_write && held_by_others(fd, F_WRLCK, kMarkWriters, 1)) return true;
    return false;
}

void take_markers(int fd, const file_record& record) {
    const std::pair<bool, int64_t> marks[] = {{record.can_read != 0, kMarkReaders},
                                              {record.can_write != 0, kMarkWriters},
                                              {record.deny_read != 0, kMarkDenyRead},
                                              {record.deny_write != 0, kMarkDenyWrite}};
    for (const auto& [wanted, offset] : marks) {
        if (wanted) lock_call(fd, F_OFD_SETLK, F_RDLCK, offset, 1);
    }
}

}  // namespace

int32_t share_attach(int32_t slot, int fd, const std::string& path) {
    share_state& state = state_of(slot);
    state = share_state{};
    const file_record* record = file_slot_record(slot);
    if (!record) return kSlotNotInUse;
    // Devices and pipes (/dev/null, a FIFO) have no bytes to share out.
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    state.fd = open_lock_descriptor(fd, path, &state.readable, &state.writable);
    // A file we may neither read nor write again takes part in no sharing.
    if (state.fd < 0) return 0;
    if (!state.readable) return 0;
    // The gate makes one opener's check and take a single step against the others'.
    const bool gated =
        state.writable && lock_call(state.fd, F_OFD_SETLKW, F_WRLCK, kMarkGate, 1) == 0;
    const bool refused = conflicts(state.fd, *record);
    if (!refused) take_markers(state.fd, *record);
    if (gated) lock_call(state.fd, F_OFD_SETLK, F_UNLCK, kMarkGate, 1);
    if (refused) {
        share_detach(slot);
        return kAccessDenied;
    }
    return 0;
}

void share_detach(int32_t slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= states.size()) return;
    share_state& state = states[static_cast<size_t>(slot)];
    if (state.fd >= 0) ::close(state.fd);  // releases every lock of the description
    state = share_state{};
}

int32_t share_check_transfer(int32_t slot, int64_t position, int64_t count, bool write) {
    if (slot < 0 || static_cast<size_t>(slot) >= states.size() || count <= 0) return 0;
    const share_state& state = states[static_cast<size_t>(slot)];
    if (state.fd < 0) return 0;
    const int64_t end = count > INT64_MAX - position ? INT64_MAX : position + count - 1;
    const int64_t length = clamped_length(position, end);
    if (length == 0) return 0;
    return held_by_others(state.fd, write ? F_WRLCK : F_RDLCK, position, length) ? kAccessDenied
                                                                                : 0;
}

int64_t share_unlocked_length(int32_t slot, int64_t position, int64_t count, bool write) {
    if (slot < 0 || static_cast<size_t>(slot) >= states.size() || count <= 0) return count;
    const share_state& state = states[static_cast<size_t>(slot)];
    if (state.fd < 0) return count;
    int64_t length = clamped_length(position, position + (count - 1));
    const int64_t past_markers = count - length;
    // The system names one conflicting lock at a time: narrow down to the first.
    while (length > 0) {
        struct flock lock{};
        lock.l_type = write ? F_WRLCK : F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = static_cast<off_t>(position);
        lock.l_len = static_cast<off_t>(length);
        if (fcntl(state.fd, F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) {
            return length + (length == count - past_markers ? past_markers : 0);
        }
        length = lock.l_start <= position ? 0 : static_cast<int64_t>(lock.l_start) - position;
    }
    return 0;
}

bool share_others_may_write(int32_t slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= states.size()) return false;
    const share_state& state = states[static_cast<size_t>(slot)];
    return state.fd >= 0 && held_by_others(state.fd, F_WRLCK, kMarkWriters, 1);
}

int32_t share_lock_range(int32_t slot, int64_t start, int64_t end) {
    share_state& state = state_of(slot);
    const int64_t length = clamped_length(start, end);
    if (length == 0) return kBadArgument;
    for (const auto& [held_start, held_end] : state.ranges) {
        if (start <= held_end && held_start <= end) return kAccessDenied;
    }
    if (state.fd >= 0) {
        // Without write access to the file an exclusive lock is refused: a shared one still
        // holds off the other openers' writes.
        const short type = state.writable ? F_WRLCK : F_RDLCK;
        if (lock_call(state.fd, F_OFD_SETLK, type, start, length) != 0) {
            return errno == EAGAIN || errno == EACCES ? kAccessDenied : kAccessFault;
        }
    }
    state.ranges.emplace_back(start, end);
    return 0;
}

int32_t share_unlock_range(int32_t slot, int64_t start, int64_t end) {
    share_state& state = state_of(slot);
    for (size_t i = 0; i < state.ranges.size(); ++i) {
        if (state.ranges[i].first != start || state.ranges[i].second != end) continue;
        if (state.fd >= 0 &&
            lock_call(state.fd, F_OFD_SETLK, F_UNLCK, start, clamped_length(start, end)) != 0) {
            return kAccessFault;
        }
        state.ranges.erase(state.ranges.begin() + static_cast<std::ptrdiff_t>(i));
        return 0;
    }
    return kAccessDenied;
}

void share_reset() {
    for (size_t slot = 0; slot < states.size(); ++slot) share_detach(static_cast<int32_t>(slot));
    states.clear();
}
