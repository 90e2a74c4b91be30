// A second process for the sharing tests: it runs `hold` (opens, locks, writes) and keeps what
// it holds until released or destroyed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>

// A second process that runs `hold` (opens, locks), then keeps what it holds until released.
class Holder {
  public:
    explicit Holder(const std::function<int32_t()>& hold) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            const auto error = static_cast<uint8_t>(hold());
            (void)!write(ready[1], &error, 1);
            char byte;
            (void)!read(release[0], &byte, 1);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        uint8_t error = 255;
        (void)!read(ready[0], &error, 1);
        close(ready[0]);
        hold_error_ = error;
    }
    ~Holder() { release(); }
    void release() {
        if (pid_ <= 0) return;
        close(release_);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    int32_t hold_error() const { return hold_error_; }

  private:
    pid_t pid_ = -1;
    int release_ = -1;
    int32_t hold_error_ = 255;
};
