// The operating-system calls under the file records, on POSIX.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "files/private/file_records.h"
#include "files/private/os_calls.h"

namespace {

// Opens, describes, reads, writes and closes files by descriptor, turning errno into the callers'
// error codes. os_file_open hands out the descriptor that the other os_file calls take. The sign
// of the offset picks the kind of transfer: zero or above is positioned and leaves the
// descriptor's own position alone, below zero works on the stream as it stands. Descriptors are
// non-blocking, so a stream transfer can return kWouldBlock; os_file_wait then sleeps until a
// retry is worthwhile.
int open_flags(bool read, bool write, bool create) {
    // O_NONBLOCK: opening a FIFO or a terminal line never waits for the other side.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                (read && write ? O_RDWR
                 : write       ? O_WRONLY
                               : O_RDONLY);
    // Without O_TRUNC an existing file keeps its contents; emptying it is left to
    // os_file_truncate.
    if (create) flags |= O_CREAT;
    return flags;
}

// A write to a pipe whose reader is gone fails with EPIPE instead of ending the process: the
// signal is held off on this thread for the call and taken back if the write raised it.
ssize_t write_without_sigpipe(int fd, const void* bytes, size_t count) {
    sigset_t pipe_signal, previous;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
    const ssize_t n = ::write(fd, bytes, count);
    // The calls below can overwrite errno, and os_file_write picks its result from it.
    const int saved = errno;
    if (n < 0 && errno == EPIPE) {
        const timespec none{0, 0};
        // Must come before the old mask returns, or the pending signal would be delivered then.
        // The zero timeout makes this a poll: with nothing pending it fails with EAGAIN and the
        // loop ends.
        while (sigtimedwait(&pipe_signal, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = saved;
    return n;
}

}  // namespace

int32_t open_error_code(int error_number, const char* path) {
    switch (error_number) {
        case ENOENT: {
            // A missing file is "file not found"; a missing folder on the way "path not found".
            std::string folder = path;
            const size_t cut = folder.find_last_of('/');
            // "a/b.txt" checks "a", "/b.txt" checks "/", and a bare "b.txt" checks the current
            // directory.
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
        // Opening a FIFO for writing only, while nobody reads it, ends here because of O_NONBLOCK.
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

int32_t os_file_open(const std::string& path, bool read, bool write, bool create, int* handle) {
    *handle = -1;
    const int fd = ::open(path.c_str(), open_flags(read, write, create), 0666);
    if (fd < 0) return open_error_code(errno, path.c_str());
    struct stat info;
    if (fstat(fd, &info) != 0) {
        ::close(fd);
        return kAccessFault;
    }
    // A folder counts as "access denied", as it did on the original system.
    if (S_ISDIR(info.st_mode) || (S_ISFIFO(info.st_mode) && read && write)) {
        ::close(fd);
        // A folder gets this far only when opened for reading; open itself refuses writing with
        // EISDIR, which maps to the same code.
        return kAccessDenied;
    }
    *handle = fd;
    return 0;
}

bool os_file_describe(int handle, os_file_info* info) {
    struct stat status;
    if (fstat(handle, &status) != 0) return false;
    info->regular = S_ISREG(status.st_mode);
    // Asks for the current position without moving it; a pipe fails here.
    info->seekable = info->regular || lseek(handle, 0, SEEK_CUR) >= 0;
    // Device and inode together identify the file, whatever path or hard link led to it.
    info->device = static_cast<uint64_t>(status.st_dev);
    info->inode = static_cast<uint64_t>(status.st_ino);
    return true;
}

int32_t os_file_truncate(int handle) {
    return ftruncate(handle, 0) == 0 ? 0 : transfer_error_code(errno);
}

int32_t os_file_read(int handle, int64_t offset, void* buffer, int64_t count, int64_t* done) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    *done = 0;
    // A stream gives one successful read, possibly shorter than count; success with *done at 0
    // means end of input when count is above 0.
    if (offset < 0) {
        for (;;) {
            const ssize_t n = ::read(handle, bytes, static_cast<size_t>(count));
            if (n >= 0) return *done = n, 0;
            if (errno == EINTR) continue;
            return errno == EAGAIN || errno == EWOULDBLOCK ? kWouldBlock
                                                           : transfer_error_code(errno);
        }
    }
    while (*done < count) {
        const ssize_t n = ::pread(handle, bytes + *done, static_cast<size_t>(count - *done),
                                  static_cast<off_t>(offset + *done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return transfer_error_code(errno);
        // End of file is no error: 50 bytes asked at offset 80 of a 100-byte file return 0 with
        // *done at 20.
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
        const size_t left = static_cast<size_t>(count - *done);
        const ssize_t n =
            offset < 0 ? write_without_sigpipe(handle, bytes + *done, left)
                       : ::pwrite(handle, bytes + *done, left, static_cast<off_t>(offset + *done));
        if (n < 0 && errno == EINTR) continue;
        // Bytes already sent stay counted in *done, so a retry must start after them.
        if (n < 0 && offset < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return kWouldBlock;
        // Once some bytes are written the cause is dropped: a disk that fills midway gives
        // kShortWrite, one full from the start kAccessFault.
        if (n < 0) return *done > 0 ? kShortWrite : transfer_error_code(errno);
        if (n == 0) break;
        *done += n;
    }
    return *done < count ? kShortWrite : 0;
}

void os_file_wait(int handle, bool write, int32_t ms) {
    pollfd p{handle, static_cast<short>(write ? POLLOUT : POLLIN), 0};
    // The result is ignored: readiness, timeout and a signal look alike, so the caller must try
    // the transfer again. A negative ms waits without limit.
    poll(&p, 1, ms);
}

int64_t os_file_size(int handle) {
    struct stat info;
    if (fstat(handle, &info) != 0) return kNoAccess;
    return static_cast<int64_t>(info.st_size);
}

void os_file_close(int handle) {
    // Accepts the -1 that a failed os_file_open leaves.
    if (handle >= 0) ::close(handle);
}
