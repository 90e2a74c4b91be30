// Serial ports on a pseudo-terminal pair: the port's settings read back from the terminal, text
// both ways through PRINT # and LINE INPUT # with the read time-out, LOC and EOF.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>

#include <cstdlib>

#include "files/private/serial.h"
#include "tests/files/files_fixture.h"

namespace {

class SerialPortTest : public FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        const std::string slave = ptsname(master_);
        // The test's own end of the slave side, to read the settings back.
        slave_ = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave_, 0);
        setenv("KELDORA_COM3", slave.c_str(), 1);
    }
    void TearDown() override {
        close_all_files();
        unsetenv("KELDORA_COM3");
        ::close(slave_);
        ::close(master_);
        FilesTest::TearDown();
    }
    int32_t open_port(const std::string& name, int32_t number = 1) {
        open_file(string_from_text(string_text_store(name)), kOpenRandom, kAccessNone, kLockNone,
                  number, 0, false);
        return take_error();
    }
    // What the port sent, as far as it arrived within a moment.
    std::string sent() const {
        std::string bytes;
        char buffer[256];
        pollfd p{master_, POLLIN, 0};
        while (poll(&p, 1, 200) > 0) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<size_t>(n));
        }
        return bytes;
    }
    void send(const std::string& bytes) const {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
        tcdrain(master_);
        usleep(20000);  // the line discipline hands the bytes over to the slave side
    }
    std::string line_input(int32_t number = 1) {
        string_desc* target = string_new(0, false);
        file_line_input(number, target);
        return text(target);
    }

    int master_ = -1;
    int slave_ = -1;
};

TEST_F(SerialPortTest, SettingsReachTheTerminal) {
    struct Case {
        const char* name;
        speed_t speed;
        tcflag_t size;
        tcflag_t parity;  // PARENB, PARODD, CMSPAR as set
        bool checked;     // INPCK
        bool two_stop;
    };
    const Case cases[] = {
        {"COM3:9600,N,8,1", B9600, CS8, 0, false, false},
        {"COM3:,", B300, CS7, PARENB, true, false},
        {"COM3:1200,O,7,2", B1200, CS7, PARENB | PARODD, true, true},
        {"COM3:2400,S,6", B2400, CS6, PARENB | CMSPAR, true, false},
        {"COM3:4800,M,8", B4800, CS8, PARENB | CMSPAR | PARODD, true, false},
        {"COM3:19200,PE,8", B19200, CS8, PARENB, true, false},
        {"COM3:110,N,5", B110, CS5, 0, false, true},
        {"COM3:110,N,8", B110, CS8, 0, false, true},
    };
    for (const Case& c : cases) {
        // The whole framing as the port is told it ...
        serial_settings settings{};
        ASSERT_TRUE(parse_serial_settings(c.name, &settings)) << c.name;
        termios t{};
        ASSERT_TRUE(serial_configure(&t, settings)) << c.name;
        EXPECT_EQ(t.c_cflag & CSIZE, c.size) << c.name;
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parity) << c.name;
        // ... and read back from the terminal, which keeps all but the size and parity bit.
        ASSERT_EQ(open_port(c.name), 0) << c.name;
        ASSERT_EQ(tcgetattr(slave_, &t), 0);
        EXPECT_EQ(cfgetospeed(&t), c.speed) << c.name;
        EXPECT_EQ(t.c_cflag & (PARODD | CMSPAR), c.parity & (PARODD | CMSPAR)) << c.name;
        EXPECT_EQ((t.c_iflag & INPCK) != 0, c.checked) << c.name;
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.two_stop) << c.name;
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u) << c.name << ": raw bytes";
        EXPECT_EQ(t.c_cc[VEOF], 26) << c.name;
        close_file(1, true);
    }
}

TEST_F(SerialPortTest, RefusedPortsLeaveNothingBehind) {
    struct Case {
        const char* name;
        int32_t error;
    };
    const Case cases[] = {
        {"COM3:9600,n,8,1", 64},      // malformed
        {"COM3:9600,N,8,1,XX", 64},   //
        {"COM3:12345,N,8,1", 68},     // a speed the terminal does not take
        {"COM3:9600,N,8,1.5", 68},    // one and a half stop bits need 5 data bits
        {"COM4:9600,N,8,1", 68},      // no such device
    };
    setenv("KELDORA_COM4", path("no-such-port").c_str(), 1);
    for (const Case& c : cases) {
        EXPECT_EQ(open_port(c.name), c.error) << c.name;
        EXPECT_EQ(free_file_number(), 1) << c.name;
        EXPECT_EQ(open_port("COM3:9600,N,8,1"), 0) << c.name << ": the number and port are free";
        close_file(1, true);
    }
    unsetenv("KELDORA_COM4");
    // COM01: is not a port but a file of that name.
    open_file(name("COM01:9600"), kOpenOutput, kAccessNone, kLockNone, 1, 0, false);
    EXPECT_EQ(take_error(), 0);
    close_file(1, true);
    EXPECT_TRUE(std::filesystem::exists(path("COM01:9600")));
}

TEST_F(SerialPortTest, TextBothWaysWithTheReadTimeOut) {
    ASSERT_EQ(open_port("COM3:9600,N,8,1,DS300"), 0);
    file_print(1, string_from_text("HELLO"), false, false, true);
    EXPECT_EQ(take_error(), 0);
    EXPECT_EQ(sent(), "HELLO\r\n");

    EXPECT_EQ(file_loc(1), 0);
    EXPECT_EQ(file_eof(1), -1) << "nothing waiting";
    send("LINE1\r\nPART");
    EXPECT_EQ(file_loc(1), 11);
    EXPECT_EQ(file_eof(1), 0);
    EXPECT_EQ(line_input(), "LINE1");
    EXPECT_EQ(file_loc(1), 4) << "the byte read past the line end still counts as waiting";
    // No line end arrives: the time-out gives what came.
    EXPECT_EQ(line_input(), "PART");
    EXPECT_EQ(take_error(), 0);
    EXPECT_EQ(line_input(), "");
    EXPECT_EQ(take_error(), 62) << "nothing at all arrived";
    send("NEXT\n");
    EXPECT_EQ(line_input(), "NEXT") << "a time-out does not end the port";
}

TEST_F(SerialPortTest, AscEndsTextAtCtrlZAndLfFollowsCarriageReturns) {
    ASSERT_EQ(open_port("COM3:9600,N,8,1,DS0"), 0);
    send(std::string("A\x1A" "B\r", 4));
    EXPECT_EQ(line_input(), std::string("A\x1A" "B", 3)) << "BIN passes byte 26";
    close_file(1, true);

    ASSERT_EQ(open_port("COM3:9600,N,8,1,ASC,LF,DS0"), 0);
    send(std::string("A\x1A" "B\r", 4));
    EXPECT_EQ(line_input(), "A") << "ASC ends the text at byte 26";
    file_print(1, string_from_text("X\rY"), false, false, false);
    EXPECT_EQ(sent(), "X\r\nY");
}

}  // namespace
