// The plain front-end's input side and its frame step: standard input into the key feed, the
// end of input as Ctrl+Break, the transcript on standard output.
#include <atomic>
#include <string>

#include "display/frame_control.h"
#include "errors/errors.h"
#include "host/control.h"
#include "input/key_feed.h"
#include "input/keyboard.h"
#include "input/utf8_key_decoder.h"
#include "plain/plain.h"
#include "plain/private/plain_state.h"
#include "platform/platform.h"
#include "platform/text_streams.h"
#include "transcript/transcript.h"

std::atomic<bool> plain_input_ended{false};

namespace {

// The reader stays this far ahead of the program: a large input costs this much memory.
constexpr size_t kFeedAheadBytes = 65536;
constexpr int kFeedWaitMs = 100;
constexpr char kEndOfTransmission = 4;  // Ctrl+D: the end of input typed at a terminal

// Written once by plain_open; read by the reader.
bool input_is_terminal = false;
// Set once the end of input has been passed on as Break. Program thread.
bool break_sent = false;

// The output is gone (a closed pipe, a full disk): the program ends as a closed window does.
void output_gone() { request_close(); }

// A refused character rings the terminal's bell where there is one to hear.
void refuse() {
    if (standard_error_is_terminal()) write_standard_error("\a");
}

// The program found no key. Once the input has ended and every key of it has been taken, it
// is stopped as Ctrl+Break stops it, after what it showed has been written.
void plain_key_wait() {
    transcript_key_wait();
    if (break_sent || !plain_input_ended.load(std::memory_order_acquire)) return;
    if (key_feed_pending() || !key_queue_empty()) return;
    break_sent = true;
    transcript_flush();
    key_down(kKeyBreak);
    key_up(kKeyBreak);
}

}  // namespace

void plain_open() {
    ignore_broken_pipe();
    input_is_terminal = standard_input_is_terminal();
    // A terminal hands over each key at once and leaves the echo to the program, so that what
    // is typed shows once, as the program takes it.
    if (input_is_terminal) standard_input_keys_one_by_one();
    transcript_add_sink(write_standard_output, output_gone);
    transcript_start();
    set_key_wait_observer(plain_key_wait);
    set_error_dialog_observer(nullptr);  // the dialog writes its own question and answer
    set_exit_cleanup(transcript_finish);
    install_plain_dialog();
}

void run_plain(int, char**) {
    Utf8KeyDecoder decoder;
    std::string keys;
    static char buffer[65536];
    for (bool ended = false; !ended;) {
        while (key_feed_size() >= kFeedAheadBytes)
            key_feed_wait_below(kFeedAheadBytes, kFeedWaitMs);
        const size_t count = read_standard_input(buffer, sizeof buffer);
        std::string_view bytes(buffer, count);
        ended = count == 0;
        if (input_is_terminal) {
            const size_t end = bytes.find(kEndOfTransmission);
            if (end != std::string_view::npos) {
                bytes = bytes.substr(0, end);
                ended = true;
            }
        }
        keys.clear();
        const size_t refused = decoder.feed(bytes, keys) + (ended ? decoder.finish() : 0);
        if (refused > 0) refuse();
        key_feed_push(keys);
    }
    plain_input_ended.store(true, std::memory_order_release);
    program_wake.notify();  // a program asleep in a key wait looks again and sees the end
    for (;;) sleep_ms(1000);
}

void plain_present() {
    // Nothing here reads the pages, so a screen rebuild never waits for this.
    transcript_flush();
    int32_t one_more = -1;
    auto_display.compare_exchange_strong(one_more, 0, std::memory_order_relaxed);
    frame_produced.store(true, std::memory_order_release);
}
