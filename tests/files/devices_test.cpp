// Files that are not regular files: FIFOs with and without a peer, /dev/null, /dev/zero, a pipe,
// a terminal line and a folder, each through every OPEN mode and the CHAIN hand-over check. Each
// case runs in a child process with a 5 s limit: nothing may wait for ever, and each gives the
// BASIC error or the data it got.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>

#include "tests/files/files_fixture.h"

namespace {

constexpr int kLimitMs = 5000;

struct Outcome {
    bool hung = false;
    std::string report;  // what the child saw
};

// Runs `body` in a child; its text comes back through a pipe.
Outcome in_child(const std::function<std::string()>& body) {
    int out[2];
    if (pipe(out) != 0) return {true, "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        const std::string report = body();
        (void)!write(out[1], report.data(), report.size());
        _exit(0);
    }
    close(out[1]);
    Outcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd p{out[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) {
            outcome.hung = true;
            kill(child, SIGKILL);
            break;
        }
        char bytes[256];
        const ssize_t n = read(out[0], bytes, sizeof bytes);
        if (n <= 0) break;
        outcome.report.append(bytes, static_cast<size_t>(n));
    }
    close(out[0]);
    waitpid(child, nullptr, 0);
    return outcome;
}

std::string printable(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
        if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\0')
            text += "\\0";
        else
            text += c;
    }
    return text;
}

// Everything a peer end holds after the child is done, read without waiting.
std::string drain(int fd) {
    if (fd < 0) return {};
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::string bytes;
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

enum Operation { kOutput, kAppend, kInput, kRandom, kBinary, kHandOver };
const char* const kOperationNames[] = {"OUTPUT", "APPEND", "INPUT",
                                       "RANDOM", "BINARY", "hand-over check"};

// One target made ready for one operation: the name a program opens, the end the test keeps
// (to feed it or read what came), and the end the child must not hold.
struct Target {
    std::string name;
    int peer = -1;
    int child_closes = -1;
    std::vector<int> keep;  // closed once the case is over
};

class DevicesTest : public FilesTest {
  protected:
    // The child's side of a case.
    std::string run_operation(Operation operation, const Target& target) {
        if (target.child_closes >= 0) close(target.child_closes);
        if (operation == kHandOver) return run_hand_over(target.name);
        const int32_t modes[] = {kOpenOutput, kOpenAppend, kOpenInput, kOpenRandom, kOpenBinary};
        open_file(string_from_text(string_text_store(target.name)), modes[operation], kAccessNone,
                  kLockNone, 1, 0, false);
        std::string report = "OPEN " + std::to_string(take_error());
        if (free_file_number() == 1) return report;
        if (operation == kOutput || operation == kAppend) {
            file_print(1, string_from_text("hello"), false, false, true);
            report += ", PRINT # " + std::to_string(take_error());
        } else {
            if (operation == kInput) {
                report += ", EOF " + std::to_string(file_eof(1));
            } else {
                file_put(1, -1, "abcd", 4);
                report += ", PUT " + std::to_string(take_error());
            }
            char bytes[4] = {'?', '?', '?', '?'};
            file_get(1, -1, bytes, 4);
            const int32_t error = take_error();
            report += ", GET " + std::to_string(error) + " \"" +
                      printable(std::string(bytes, static_cast<size_t>(file_transferred(1)))) +
                      "\"";
        }
        close_file(1, true);
        return report;
    }

    std::string run_hand_over(const std::string& name) {
        if (chdir(folder_.c_str()) != 0) return "no folder";
        std::filesystem::remove(path("chain001.tmp"));
        std::filesystem::create_symlink(name, path("chain001.tmp"));
        command_line = string_new(0, false);
        const std::string line = "args (unique-tag:=/@*$+-)chain001.tmp";
        string_assign(command_line, string_from_text(line.c_str()));
        chain_check();
        const bool kept =
            text(command_line) == line && std::filesystem::is_symlink(path("chain001.tmp"));
        return kept ? "skipped" : "taken";
    }

    Target make_target(const std::string& kind, Operation operation) {
        const bool output = operation == kOutput || operation == kAppend;
        Target target;
        if (kind == "FIFO without a peer" || kind == "FIFO with a peer") {
            target.name = path("fifo");
            std::filesystem::remove(target.name);
            mkfifo(target.name.c_str(), 0644);
            if (kind == "FIFO with a peer") {
                // A reader for the output modes, a writer with a line waiting for the others.
                target.peer =
                    ::open(target.name.c_str(), (output ? O_RDONLY : O_RDWR) | O_NONBLOCK);
                if (!output) (void)!write(target.peer, "peer\r\n", 6);
            }
        } else if (kind == "a pipe") {
            int ends[2];
            if (pipe(ends) != 0) return target;
            if (output) {
                target.name = "/dev/fd/" + std::to_string(ends[1]);
                target.peer = ends[0];
                target.keep.push_back(ends[1]);
            } else {
                (void)!write(ends[1], "pipe\r\n", 6);
                target.name = "/dev/fd/" + std::to_string(ends[0]);
                target.child_closes = ends[1];
                target.peer = ends[0];  // what the program left unread is still there
                target.keep.push_back(ends[1]);
            }
        } else if (kind == "a terminal line") {
            const int master = posix_openpt(O_RDWR | O_NOCTTY);
            grantpt(master);
            unlockpt(master);
            target.name = ptsname(master);
            const int line = ::open(target.name.c_str(), O_RDWR | O_NOCTTY);
            termios raw{};
            tcgetattr(line, &raw);
            cfmakeraw(&raw);
            tcsetattr(line, TCSANOW, &raw);
            if (!output) (void)!write(master, "term\r\n", 6);
            target.peer = master;
            target.keep.push_back(line);
        } else if (kind == "a folder") {
            target.name = path("folder");
            std::filesystem::create_directory(target.name);
        } else {
            target.name = kind;
        }
        return target;
    }
};

TEST_F(DevicesTest, EveryModeOnEveryKindOfFileAnswersWithoutWaiting) {
    struct Case {
        const char* kind;
        std::vector<std::string> expected;  // per operation: the child's report, then the peer's
    };
    // PRINT # sends "hello" CR LF; the readers find "peer", "pipe" or "term" and CR LF waiting,
    // and take only the four bytes they ask for: the rest stays for whoever reads next.
    const std::string hello = "hello\\r\\n";
    const Case cases[] = {
        {"FIFO without a peer",
         {"OPEN 68|", "OPEN 68|", "OPEN 0, EOF -1, GET 0 \"\"|", "OPEN 0, PUT 75, GET 0 \"\"|",
          "OPEN 0, PUT 75, GET 0 \"\"|", "skipped|"}},
        {"FIFO with a peer",
         {"OPEN 0, PRINT # 0|" + hello, "OPEN 0, PRINT # 0|" + hello,
          "OPEN 0, EOF 0, GET 0 \"peer\"|\\r\\n", "OPEN 0, PUT 75, GET 0 \"peer\"|\\r\\n",
          "OPEN 0, PUT 75, GET 0 \"peer\"|\\r\\n", "skipped|peer\\r\\n"}},
        {"/dev/null",
         {"OPEN 0, PRINT # 0|", "OPEN 0, PRINT # 0|", "OPEN 0, EOF -1, GET 0 \"\"|",
          "OPEN 0, PUT 0, GET 0 \"\"|", "OPEN 0, PUT 0, GET 0 \"\"|", "skipped|"}},
        {"/dev/zero",
         {"OPEN 0, PRINT # 0|", "OPEN 0, PRINT # 0|", "OPEN 0, EOF 0, GET 0 \"\\0\\0\\0\\0\"|",
          "OPEN 0, PUT 0, GET 0 \"\\0\\0\\0\\0\"|", "OPEN 0, PUT 0, GET 0 \"\\0\\0\\0\\0\"|",
          "skipped|"}},
        {"a pipe",
         {"OPEN 0, PRINT # 0|" + hello, "OPEN 0, PRINT # 0|" + hello,
          "OPEN 0, EOF 0, GET 0 \"pipe\"|\\r\\n", "OPEN 0, PUT 75, GET 0 \"pipe\"|\\r\\n",
          "OPEN 0, PUT 75, GET 0 \"pipe\"|\\r\\n", "skipped|pipe\\r\\n"}},
        {"a terminal line",
         {"OPEN 0, PRINT # 0|" + hello, "OPEN 0, PRINT # 0|" + hello,
          "OPEN 0, EOF 0, GET 0 \"term\"|", "OPEN 0, PUT 0, GET 0 \"term\"|abcd",
          "OPEN 0, PUT 0, GET 0 \"term\"|abcd", "skipped|"}},
        {"a folder", {"OPEN 70|", "OPEN 70|", "OPEN 70|", "OPEN 70|", "OPEN 70|", "skipped|"}},
    };
    for (const Case& c : cases) {
        for (int op = kOutput; op <= kHandOver; ++op) {
            const auto operation = static_cast<Operation>(op);
            Target target = make_target(c.kind, operation);
            const auto started = std::chrono::steady_clock::now();
            const Outcome outcome = in_child([&] { return run_operation(operation, target); });
            const auto took = std::chrono::steady_clock::now() - started;
            const std::string seen = outcome.report + "|" + printable(drain(target.peer));
            const std::string what = std::string(c.kind) + ", " + kOperationNames[op];
            EXPECT_FALSE(outcome.hung) << what << " waited " << kLimitMs << " ms";
            EXPECT_EQ(seen, c.expected[static_cast<size_t>(op)]) << what;
            EXPECT_LT(took, std::chrono::milliseconds(kLimitMs)) << what;
            if (target.peer >= 0) close(target.peer);
            for (const int fd : target.keep) close(fd);
        }
    }
}

// A program reads a pipe to its end with LINE INPUT # and EOF, and writes to /dev/stdout.
TEST_F(DevicesTest, LinesThroughPipesAndStandardOutput) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "one\r\ntwo\nthree", 14), 14);
    close(ends[1]);
    open_file(string_from_text(string_text_store("/dev/fd/" + std::to_string(ends[0]))), kOpenInput,
              kAccessNone, kLockNone, 1, 0, false);
    ASSERT_EQ(take_error(), 0);
    std::vector<std::string> lines;
    string_desc* line = string_new(0, false);
    while (!file_eof(1) && lines.size() < 5) {
        file_line_input(1, line);
        EXPECT_EQ(take_error(), 0);
        lines.push_back(text(line));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(file_loc(1), 1) << "14 bytes read: the first 128-byte block";
    file_seek(1, 1);
    EXPECT_EQ(take_error(), 54) << "a pipe cannot go back";
    string_free(line);
    close_file(1, true);
    close(ends[0]);

    const Outcome outcome = in_child([&] {
        int out[2];
        if (pipe(out) != 0) return std::string("no pipe");
        dup2(out[1], 1);
        close(out[1]);
        open_file(string_from_text("/dev/stdout"), kOpenOutput, kAccessNone, kLockNone, 2, 0,
                  false);
        file_print(2, string_from_text("to standard output"), false, false, true);
        const int64_t position = file_position(2);
        const std::string report = std::to_string(take_error()) + " " + std::to_string(position);
        close_file(2, true);
        return report + " " + printable(drain(out[0]));
    });
    EXPECT_EQ(outcome.report, "0 21 to standard output\\r\\n") << "error, SEEK(), bytes";
}

}  // namespace
