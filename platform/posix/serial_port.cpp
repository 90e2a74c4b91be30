// Serial ports on Linux terminals: open the port's device, set speed, parity, data and stop bits
// through termios, and transfer with the CS and DS time-outs through poll.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "files/private/file_records.h"
#include "files/private/serial.h"

namespace {

struct speed_entry {
    uint32_t baud;
    speed_t code;
};
constexpr speed_entry kSpeeds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},
    {150, B150},       {200, B200},       {300, B300},       {600, B600},
    {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600}};

bool speed_code(uint32_t baud, speed_t* code) {
    for (const speed_entry& entry : kSpeeds) {
        if (entry.baud == baud) return *code = entry.code, true;
    }
    return false;
}

}  // namespace

// Raw bytes in both directions, with the record's framing; false when the settings cannot be
// expressed (a speed the terminal layer does not know, 1.5 stop bits beside other than 5 data
// bits).
bool serial_configure(termios* t, const serial_settings& s) {
    speed_t code;
    if (!speed_code(s.speed, &code)) return false;
    if (s.stop_halves == 3 && s.data_bits != 5) return false;
    t->c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                         ICRNL | IXON | IXOFF | IXANY | INPCK);
    t->c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t->c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t->c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t->c_cflag |= CREAD | CLOCAL;
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    t->c_cflag |= sizes[s.data_bits - 5];
    // With 5 data bits the UART turns the second stop bit into one and a half.
    if (s.stop_halves >= 3) t->c_cflag |= CSTOPB;
    switch (s.parity) {
        case 'E':
        case 'P':
            t->c_cflag |= PARENB;
            break;
        case 'O':
            t->c_cflag |= PARENB | PARODD;
            break;
        case 'S':
            t->c_cflag |= PARENB | CMSPAR;
            break;
        case 'M':
            t->c_cflag |= PARENB | CMSPAR | PARODD;
            break;
        default:
            break;
    }
    if (s.parity != 'N') t->c_iflag |= INPCK;
    t->c_cc[VEOF] = 26;
    t->c_cc[VMIN] = 0;
    t->c_cc[VTIME] = 0;
    return cfsetispeed(t, code) == 0 && cfsetospeed(t, code) == 0;
}

namespace {

int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Waits for the descriptor until the deadline; false when the time is up.
bool wait_for(int fd, short events, int64_t deadline) {
    for (;;) {
        const int64_t left = deadline - now_ms();
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

constexpr size_t kKept = sizeof(file_record::serial_kept);

}  // namespace

int32_t serial_open(int32_t slot, bool read, bool write) {
    file_record& record = file_records[static_cast<size_t>(slot)];
    const int access = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    const std::string device = serial_device(record.serial.port);
    const int fd = ::open(device.c_str(), access | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return kDeviceUnavailable;
    termios t{};
    if (!isatty(fd) || tcgetattr(fd, &t) != 0 || !serial_configure(&t, record.serial) ||
        tcsetattr(fd, TCSANOW, &t) != 0) {
        ::close(fd);
        return kDeviceUnavailable;
    }
    // No sharing: a second opener of the device is refused until CLOSE.
    ioctl(fd, TIOCEXCL);
    int rts = TIOCM_RTS;
    ioctl(fd, record.serial.rts_off ? TIOCMBIC : TIOCMBIS, &rts);  // not every device has RTS
    file_handles[static_cast<size_t>(slot)] = fd;
    record.com_port = record.serial.port;
    return 0;
}

int32_t serial_read(int32_t slot, uint8_t* buffer, int64_t count, int64_t* done) {
    file_record& record = file_records[static_cast<size_t>(slot)];
    const int fd = file_handles[static_cast<size_t>(slot)];
    int64_t got = 0;
    // Bytes the text reader stepped back over come first.
    while (got < count && record.byte_position < record.serial_received) {
        buffer[got++] = record.serial_kept[record.byte_position++ % kKept];
    }
    const int64_t deadline = now_ms() + record.serial.ds;
    while (got < count) {
        const ssize_t n = ::read(fd, buffer + got, static_cast<size_t>(count - got));
        if (n > 0) {
            for (ssize_t i = 0; i < n; ++i) {
                record.serial_kept[record.serial_received++ % kKept] = buffer[got + i];
            }
            got += n;
            record.byte_position = record.serial_received;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            if (done) *done = got;
            return kAccessFault;
        }
        // Nothing waiting (or the other end hung up): wait out the DS time-out.
        if (record.serial.ds == 0 || !wait_for(fd, POLLIN, deadline)) break;
        if (n == 0) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 0) > 0 && !(p.revents & POLLIN)) break;  // hung up
        }
    }
    if (done) *done = got;
    if (got < count) {
        std::memset(buffer + got, 0, static_cast<size_t>(count - got));
        record.eof_hit = 1;
        return kShortRead;
    }
    record.eof_hit = 0;
    return 0;
}

int32_t serial_write(int32_t slot, const uint8_t* buffer, int64_t count, int64_t* done) {
    file_record& record = file_records[static_cast<size_t>(slot)];
    const int fd = file_handles[static_cast<size_t>(slot)];
    // LF (with ASC): a line feed follows every carriage return.
    std::vector<uint8_t> expanded;
    if (record.serial.line_feed) {
        for (int64_t i = 0; i < count; ++i) {
            expanded.push_back(buffer[i]);
            if (buffer[i] == 13) expanded.push_back(10);
        }
        buffer = expanded.data();
        count = static_cast<int64_t>(expanded.size());
    }
    const int64_t deadline = now_ms() + record.serial.cs;
    int64_t written = 0;
    while (written < count) {
        const ssize_t n = ::write(fd, buffer + written, static_cast<size_t>(count - written));
        if (n > 0) {
            written += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            if (done) *done = written;
            return written > 0 ? kShortWrite : kAccessFault;
        }
        if (!wait_for(fd, POLLOUT, deadline)) break;  // CS time-out: what went out counts
    }
    if (done) *done = written;
    return written < count ? kShortWrite : 0;
}

int64_t serial_waiting(int32_t slot) {
    const file_record& record = file_records[static_cast<size_t>(slot)];
    int waiting = 0;
    if (ioctl(file_handles[static_cast<size_t>(slot)], FIONREAD, &waiting) != 0) waiting = 0;
    return waiting + static_cast<int64_t>(record.serial_received - record.byte_position);
}

void serial_close(int32_t slot) {
    const int fd = file_handles[static_cast<size_t>(slot)];
    if (fd < 0) return;
    ioctl(fd, TIOCNXCL);
    ::close(fd);
    file_handles[static_cast<size_t>(slot)] = -1;
}
