// run_terminal: the main thread reads the terminal's keys and hands them to the key handlers.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "host/control.h"
#include "input/key_feed.h"
#include "input/keyboard.h"
#include "input/utf8_key_decoder.h"
#include "platform/platform.h"
#include "terminal/private/terminal_state.h"

namespace {

// How long an Escape waits for the rest of a sequence: terminals send a sequence in one go,
// so a longer pause means the Escape key itself.
constexpr int kEscapeTimeoutMs = 25;
// After a key, the page is looked at this often for this long: the program takes a key within
// its 10 ms poll, and its echo then reaches the terminal without waiting for the next frame.
constexpr int kFollowUpStepMs = 2;
constexpr int64_t kFollowUpMs = 16;

// Modifiers go down before the key and up after it, as a player's fingers would.
void deliver(const TermKey& key) {
    const struct {
        uint8_t bit;
        int32_t code;
    } modifiers[] = {{kModShift, kKeyShiftLeft}, {kModCtrl, kKeyCtrlLeft}, {kModAlt, kKeyAltLeft}};
    for (const auto& m : modifiers) {
        if (key.mods & m.bit) key_down(m.code);
    }
    key_down(key.code);
    key_up(key.code);
    for (int i = 2; i >= 0; --i) {
        if (key.mods & modifiers[i].bit) key_up(modifiers[i].code);
    }
}

// A paste goes to the program as text, at the rate it takes keys, whatever its length.
void paste(const std::string& text) {
    Utf8KeyDecoder decoder;
    std::string keys;
    decoder.feed(text, keys);
    key_feed_push(keys);
}

// While a dialog waits, its answer keys go to it and nothing reaches the program (a paste is
// dropped).
void route(KeyDecoder& decoder, const TermKey& key) {
    if (key.code == kPastedText) {
        const std::string text = decoder.take_paste();
        if (!dialog_waiting.load(std::memory_order_acquire)) paste(text);
        return;
    }
    if (dialog_waiting.load(std::memory_order_acquire)) {
        dialog_key.store(key.code == kKeyBreak ? -1 : key.code, std::memory_order_release);
        return;
    }
    deliver(key);
}

// The terminal is gone: end the program as a closed window does.
[[noreturn]] void input_closed() {
    request_close();
    for (;;) sleep_ms(1000);
}

}  // namespace

void run_terminal(int, char**) {
    KeyDecoder decoder;
    std::vector<TermKey> keys;
    uint8_t buffer[4096];
    int64_t follow_up_until = 0;
    for (;;) {
        const bool following = clock_ms() < follow_up_until;
        const int timeout = following ? kFollowUpStepMs : decoder.waiting() ? kEscapeTimeoutMs : -1;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, timeout);
        if (following) terminal_follow_up();
        if (ready == 0 && following) continue;
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) input_closed();
        keys.clear();
        if (ready == 0) {
            decoder.flush(keys);
        } else {
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) input_closed();
            decoder.feed(buffer, static_cast<size_t>(n), keys);
        }
        for (const TermKey& key : keys) route(decoder, key);
        if (!keys.empty()) follow_up_until = clock_ms() + kFollowUpMs;
    }
}
