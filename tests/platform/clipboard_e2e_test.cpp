// The clipboard thread against real selection owners and readers (xclip) on a private Xvfb:
// its own text read by another program, and text of any size fetched from another program,
// in pieces (INCR) when it is larger than one property.
#include "platform/clipboard.h"

#include "tests/support/x_session.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::mutex received_mutex;
std::condition_variable received_signal;
std::string received;  // under received_mutex
int answers = 0;       // under received_mutex

void on_text(const std::string& utf8) {
    std::lock_guard lock(received_mutex);
    received = utf8;
    ++answers;
    received_signal.notify_all();
}

// The text of the next answer; empty after a timeout.
std::string request(bool primary) {
    std::unique_lock lock(received_mutex);
    const int before = answers;
    lock.unlock();
    clipboard_request(primary, on_text);
    lock.lock();
    received_signal.wait_for(lock, std::chrono::seconds(5), [&] { return answers > before; });
    return answers > before ? received : "";
}

std::string run(const std::string& command, const std::string* input) {
    FILE* pipe = popen(command.c_str(), input ? "w" : "r");
    if (!pipe) return "";
    std::string out;
    if (input) {
        std::fwrite(input->data(), 1, input->size(), pipe);
    } else {
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    }
    pclose(pipe);
    return out;
}

TEST(ClipboardE2E, OffersAndFetchesTextOfAnySize) {
    KELDORA_SKIP_WITHOUT_XVFB();
    if (access("/usr/bin/xclip", X_OK) != 0) GTEST_SKIP() << "xclip is not installed";
    XSession session;
    ASSERT_TRUE(session.ok()) << session.error();
    ASSERT_TRUE(clipboard_start(session.display_name()));
    const std::string xclip = "DISPLAY=" + session.display_name() + " /usr/bin/xclip";

    clipboard_offer("caf\xC3\xA9 au lait");
    std::string read_back;
    for (int i = 0; i < 100 && read_back != "caf\xC3\xA9 au lait"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        read_back = run(xclip + " -o -selection clipboard 2>/dev/null", nullptr);
    }
    EXPECT_EQ(read_back, "caf\xC3\xA9 au lait");
    EXPECT_EQ(run(xclip + " -o -selection primary 2>/dev/null", nullptr), "caf\xC3\xA9 au lait");
    EXPECT_EQ(run(xclip + " -o -selection primary -target STRING 2>/dev/null", nullptr),
              "caf\xE9 au lait")
        << "Latin-1 for a reader that asks for STRING";
    EXPECT_EQ(request(true), "caf\xC3\xA9 au lait") << "its own selection";

    // xclip sends a large text in pieces (INCR), as it does the 3 MB one here.
    for (const size_t size : {size_t{10}, size_t{20000}, size_t{3} << 20}) {
        SCOPED_TRACE(size);
        std::string text(size, 'x');
        for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
        run(xclip + " -i -selection clipboard >/dev/null 2>&1", &text);
        std::string got;
        for (int i = 0; i < 50 && got != text; ++i) {
            got = request(false);
            if (got != text) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(got.size(), text.size());
        EXPECT_TRUE(got == text);
    }
    clipboard_stop();
}

}  // namespace
