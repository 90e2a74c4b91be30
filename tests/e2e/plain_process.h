// Drives a program on pipes or on a pty, as a script, `expect` or a screen reader would: text
// written to its standard input, its standard output read as it comes, its exit code.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class PlainProcess {
  public:
    enum class Kind { Pipes, Pty };

    ~PlainProcess() {
        close_input();
        if (output_ >= 0) close(output_);
        if (pid_ > 0 && exit_code_ == kRunning) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Starts program args... without an X display; env: extra NAME=value entries, or -NAME to
    // unset one. On a pty the
    // pty is standard input and output, standard error stays the test's.
    bool start(const std::vector<std::string>& argv, Kind kind = Kind::Pipes,
               const std::vector<std::string>& env = {}) {
        int in[2] = {-1, -1}, out[2] = {-1, -1};
        if (kind == Kind::Pipes) {
            if (pipe(in) != 0 || pipe(out) != 0) return false;
            pid_ = fork();
        } else {
            int master = -1;
            pid_ = forkpty(&master, nullptr, nullptr, nullptr);
            in[1] = master;
            out[0] = dup(master);
        }
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            if (kind == Kind::Pipes) {
                dup2(in[0], 0);
                dup2(out[1], 1);
                close(in[0]), close(in[1]), close(out[0]), close(out[1]);
            }
            unsetenv("DISPLAY");
            for (const std::string& e : env) {
                if (e[0] == '-') {
                    unsetenv(e.c_str() + 1);
                } else {
                    putenv(const_cast<char*>(e.c_str()));
                }
            }
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        if (kind == Kind::Pipes) close(in[0]), close(out[1]);
        input_ = in[1];
        output_ = out[0];
        fcntl(output_, F_SETFL, fcntl(output_, F_GETFL) | O_NONBLOCK);
        return true;
    }

    bool write(const std::string& text) {
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(input_, text.data() + done, text.size() - done);
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }
    void close_input() {
        if (input_ >= 0) close(input_);
        input_ = -1;
    }
    void close_output() {
        if (output_ >= 0) close(output_);
        output_ = -1;
    }

    // Everything read so far.
    const std::string& output() const { return output_text_; }
    // Reads until the test holds for the output, the output ends or timeout_ms pass.
    bool read_until(const std::function<bool(const std::string&)>& test, int timeout_ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (!test(output_text_)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !read_some(int(left.count()))) return test(output_text_);
        }
        return true;
    }
    // Reads to the end of the output and returns the exit code; -1 when it does not end in time.
    int wait_exit(int timeout_ms) {
        read_until([](const std::string&) { return false; }, timeout_ms);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (exit_code_ == kRunning && std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            usleep(5000);
        }
        return exit_code_ == kRunning ? -1 : exit_code_;
    }
    pid_t pid() const { return pid_; }

  private:
    static constexpr int kRunning = -1000;

    // False at the end of the output (or on a pty, once the program closed it) or a time-out.
    bool read_some(int timeout_ms) {
        if (output_ < 0) return false;
        pollfd p{output_, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0) return false;
        char buffer[65536];
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_text_.append(buffer, size_t(n));
        return true;
    }

    pid_t pid_ = -1;
    int input_ = -1, output_ = -1;
    int exit_code_ = kRunning;
    std::string output_text_;
};
