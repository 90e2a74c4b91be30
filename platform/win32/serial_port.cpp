// Serial ports COMn: through the Win32 communications API: the port's DCB from the settings,
// the CS and DS values as write and read time-outs.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/private/file_records.h"
#include "files/private/serial.h"

namespace {

constexpr size_t kKept = sizeof(file_record::serial_kept);

HANDLE handle_of(int32_t slot) {
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(file_handles[static_cast<size_t>(slot)]));
}

// KELDORA_COMn names another device for port n (as on Linux); else the port itself.
std::string port_device(int32_t port) {
    const std::string variable = "KELDORA_COM" + std::to_string(port);
    const char* chosen = std::getenv(variable.c_str());
    if (chosen && *chosen) return chosen;
    return "\\\\.\\COM" + std::to_string(port);
}

bool configure(HANDLE handle, const serial_settings& s) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handle, &dcb)) return false;
    dcb.BaudRate = s.speed;
    dcb.ByteSize = s.data_bits;
    dcb.StopBits = s.stop_halves == 2 ? ONESTOPBIT : s.stop_halves == 3 ? ONE5STOPBITS : TWOSTOPBITS;
    switch (s.parity) {
        case 'N': dcb.Parity = NOPARITY; break;
        case 'O': dcb.Parity = ODDPARITY; break;
        case 'S': dcb.Parity = SPACEPARITY; break;
        case 'M': dcb.Parity = MARKPARITY; break;
        default: dcb.Parity = EVENPARITY; break;  // E, and P (PE: even, checked)
    }
    dcb.fParity = s.parity != 'N';
    dcb.fBinary = TRUE;  // Windows supports no other
    dcb.EofChar = 26;
    dcb.fRtsControl = s.rts_off ? RTS_CONTROL_DISABLE : RTS_CONTROL_ENABLE;
    if (!SetCommState(handle, &dcb)) return false;
    COMMTIMEOUTS timeouts{};
    if (s.ds == 0) {
        timeouts.ReadIntervalTimeout = MAXDWORD;  // return at once with what is there
    } else {
        timeouts.ReadTotalTimeoutConstant = s.ds;
    }
    timeouts.WriteTotalTimeoutConstant = s.cs;
    return SetCommTimeouts(handle, &timeouts) != 0;
}

}  // namespace

// Unused on Windows, where the DCB takes the settings; kept for the shared header.
bool serial_configure(termios*, const serial_settings&) { return false; }

int32_t serial_open(int32_t slot, bool read, bool write) {
    file_record& record = file_records[static_cast<size_t>(slot)];
    const DWORD access = (read ? GENERIC_READ : 0) | (write ? GENERIC_WRITE : 0);
    // No sharing: a second opener of the port is refused until CLOSE.
    HANDLE handle = CreateFileA(port_device(record.serial.port).c_str(), access, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return kDeviceUnavailable;
    if (!configure(handle, record.serial)) {
        CloseHandle(handle);
        return kDeviceUnavailable;
    }
    file_handles[static_cast<size_t>(slot)] = static_cast<int>(reinterpret_cast<intptr_t>(handle));
    record.com_port = record.serial.port;
    return 0;
}

int32_t serial_read(int32_t slot, uint8_t* buffer, int64_t count, int64_t* done) {
    file_record& record = file_records[static_cast<size_t>(slot)];
    int64_t got = 0;
    // Bytes the text reader stepped back over come first.
    while (got < count && record.byte_position < record.serial_received) {
        buffer[got++] = record.serial_kept[record.byte_position++ % kKept];
    }
    if (got < count) {
        DWORD n = 0;
        if (!ReadFile(handle_of(slot), buffer + got, static_cast<DWORD>(count - got), &n, nullptr)) {
            if (done) *done = got;
            return kAccessFault;
        }
        for (DWORD i = 0; i < n; ++i) record.serial_kept[record.serial_received++ % kKept] = buffer[got + i];
        got += n;
        record.byte_position = record.serial_received;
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
    DWORD n = 0;
    const BOOL ok = WriteFile(handle_of(slot), buffer, static_cast<DWORD>(count), &n, nullptr);
    if (done) *done = n;
    if (!ok && n == 0) return kAccessFault;
    return static_cast<int64_t>(n) < count ? kShortWrite : 0;  // CS time-out: what went out counts
}

int64_t serial_waiting(int32_t slot) {
    const file_record& record = file_records[static_cast<size_t>(slot)];
    COMSTAT status{};
    DWORD errors = 0;
    int64_t waiting = 0;
    if (ClearCommError(handle_of(slot), &errors, &status)) waiting = status.cbInQue;
    return waiting + static_cast<int64_t>(record.serial_received - record.byte_position);
}

void serial_close(int32_t slot) {
    if (file_handles[static_cast<size_t>(slot)] == -1) return;
    CloseHandle(handle_of(slot));
    file_handles[static_cast<size_t>(slot)] = -1;
}
