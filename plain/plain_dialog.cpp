// The message boxes as lines of text: the error dialog's question answered from the input,
// critical errors and alerts a line on standard error.
#include <string>

#include "errors/errors.h"
#include "host/control.h"
#include "input/keyboard.h"
#include "plain/plain.h"
#include "plain/private/plain_state.h"
#include "platform/platform.h"
#include "platform/text_streams.h"
#include "transcript/transcript.h"

namespace {

constexpr size_t kLongestAnswer = 255;  // what is typed beyond it is not kept
constexpr int32_t kKeyWaitMs = 1000;    // a safety bound: a new key wakes the wait

bool stopping() {
    return stop_requested.load(std::memory_order_acquire) ||
           exit_in_progress.load(std::memory_order_acquire);
}

// The keys up to Enter, as typed; false when the program is being stopped (the input ended).
bool read_answer(std::string& typed) {
    typed.clear();
    for (;;) {
        const uint32_t seen = program_wake.count();
        const int32_t key = take_queued_key();
        if (key < 0) {
            if (stopping()) return false;
            program_wake.wait_for_change(seen, kKeyWaitMs);
            continue;
        }
        const uint8_t character = static_cast<uint8_t>(key & 0xFF);
        if (character == 13) return true;
        if (character == 8) {
            if (!typed.empty()) typed.pop_back();
        } else if (character >= 32 && typed.size() < kLongestAnswer) {
            typed += static_cast<char>(character);
        }
    }
}

// Continue or stop: asked until the answer is Y, N or an empty line.
MessageBoxAnswer ask_to_continue() {
    const bool in_include = error_include_line != 0;
    const unsigned line = static_cast<unsigned>(in_include ? error_include_line : error_line);
    const std::string question = error_question(pending_error, line, error_message(pending_error));
    std::string typed;
    for (;;) {
        transcript_write_line(question, true);
        if (!read_answer(typed)) {
            transcript_write_line("", false);
            return MessageBoxAnswer::No;
        }
        transcript_write_line(typed.empty() ? typed : " " + typed, false);
        const int answer = plain_answer_of(typed);
        if (answer >= 0) return answer == 1 ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
    }
}

// One line: the caption, then the text with its line breaks as ": ".
std::string one_line(const char* caption, const char* text) {
    std::string line = caption ? caption : "";
    std::string body;
    for (const char* c = text ? text : ""; *c; ++c)
        body += *c == '\n' ? std::string(": ") : std::string(1, *c);
    if (!line.empty() && !body.empty()) line += ": ";
    return line + body + "\n";
}

MessageBoxAnswer plain_message_box(const char* text, const char* caption, MessageBoxType type) {
    if (type == MessageBoxType::YesNoSystemModal) return ask_to_continue();
    // An OK box: an alert goes on, anything else ends the process, after what the program
    // showed is written.
    const bool alert = caption && std::string(caption) == "Alert";
    if (!alert) transcript_finish();
    write_standard_error(one_line(caption, text));
    return MessageBoxAnswer::Ok;
}

}  // namespace

int plain_answer_of(std::string_view typed) {
    const size_t first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos) return 1;
    const char c = typed[first];
    if (c == 'y' || c == 'Y') return 1;
    if (c == 'n' || c == 'N') return 0;
    return -1;
}

void install_plain_dialog() { set_message_box_handler(plain_message_box); }
