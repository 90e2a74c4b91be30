// Copy and paste in the window, end to end: a real drag selects cells and puts their text on
// the desktop's selections (read back with xclip, as another program would), and text put
// there by xclip is pasted with the middle button, Shift+Insert and Ctrl+Shift+V.
#include <cstdio>
#include <string>

#include "tests/e2e/screen_driver.h"

// After the test headers: X.h defines None, which gtest also uses as a name.
#include <X11/extensions/XTest.h>
#include <unistd.h>

namespace {

bool xclip_available() { return access("/usr/bin/xclip", X_OK) == 0; }

// Runs xclip on the session's server: reads a selection (no input) or sets it (xclip then
// serves it from the background until another program owns the selection or the server ends).
std::string xclip(XSession& session, const std::string& selection, const std::string* input) {
    const std::string command = "DISPLAY=" + session.display_name() + " /usr/bin/xclip " +
                                (input ? "-i" : "-o") + " -selection " + selection +
                                (input ? " >/dev/null 2>&1" : " 2>/dev/null");
    if (input) {
        FILE* pipe = popen(command.c_str(), "w");
        if (!pipe) return "";
        std::fwrite(input->data(), 1, input->size(), pipe);
        pclose(pipe);
        return "";
    }
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Hands text to xclip and waits until the selection holds it.
void offer(XSession& session, const std::string& selection, const std::string& text) {
    const std::string old = xclip(session, selection, nullptr);
    xclip(session, selection, &text);
    for (int i = 0; i < 200 && xclip(session, selection, nullptr) == old && old != text; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The pointer to the middle of a cell (1-based) of the window, in root coordinates.
void move_to_cell(XSession& session, Window window, int row, int column) {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(session.display(), window, DefaultRootWindow(session.display()),
                          (column - 1) * 8 + 4, (row - 1) * 16 + 8, &x, &y, &child);
    XTestFakeMotionEvent(session.display(), DefaultScreen(session.display()), x, y, CurrentTime);
    XSync(session.display(), False);
}

void button(XSession& session, unsigned number, bool down) {
    XTestFakeButtonEvent(session.display(), number, down, CurrentTime);
    XSync(session.display(), False);
}

class CopyPasteE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        KELDORA_E2E_SETUP(driver);
        if (!xclip_available()) GTEST_SKIP() << "xclip is not installed (apt-get install xclip)";
    }

    ScreenDriver driver;
    DecodedScreen screen;
};

// A drag over "Rules (Y/N)?" shows the cells inverted while the button is down and puts
// exactly that text on CLIPBOARD and PRIMARY when it goes up; the page itself is not touched,
// and the game goes on as before.
TEST_F(CopyPasteE2E, ADragOverThePromptCopiesExactlyItsText) {
    ASSERT_TRUE(driver.start(kKeldora));
    ASSERT_TRUE(driver.wait_for_text("Rules (Y/N)? ", &screen)) << screen.text();
    const TextPosition at = screen.find_text("Rules (Y/N)?");
    const std::string page_before = screen.text();
    XSession& x = driver.session;
    ASSERT_TRUE(x.focus(driver.window));
    move_to_cell(x, driver.window, at.row, at.column);
    button(x, Button1, true);
    move_to_cell(x, driver.window, at.row, at.column + 6);
    move_to_cell(x, driver.window, at.row, at.column + 11);
    EXPECT_TRUE(driver.wait_for(
        [&](const DecodedScreen& s) {
            for (int c = at.column; c < at.column + 12; ++c) {
                if (s.cell(at.row, c).bg != 15) return false;
            }
            return s.cell(at.row, at.column + 12).bg == 0 && s.cell(at.row - 1, at.column).bg == 0;
        },
        &screen))
        << "the selected cells are not shown inverted:\n"
        << screen.text();
    button(x, Button1, false);
    std::string copied;
    for (int i = 0; i < 100 && copied != "Rules (Y/N)?"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        copied = xclip(x, "clipboard", nullptr);
    }
    EXPECT_EQ(copied, "Rules (Y/N)?");
    EXPECT_EQ(xclip(x, "primary", nullptr), "Rules (Y/N)?");
    EXPECT_TRUE(driver.wait_for([&](const DecodedScreen& s) { return s.text() == page_before; }))
        << "the inversion stayed or the page changed";
    ASSERT_TRUE(driver.type("n\n"));
    EXPECT_TRUE(driver.wait_for_text("Guess #1? ", &screen)) << screen.text();
}

// A program that reads the mouse keeps its plain drags: they select nothing and copy nothing.
// With Shift held the drag selects and copies as in any other program.
TEST_F(CopyPasteE2E, AProgramThatReadsTheMouseKeepsItsDrags) {
    ASSERT_TRUE(driver.start(KELDORA_BINARY_DIR "/tests/mouse_demo"));
    ASSERT_TRUE(driver.wait_for_text("Messages", &screen)) << screen.text();
    XSession& x = driver.session;
    offer(x, "clipboard", "before");
    const TextPosition at = screen.find_text("Messages");
    const auto drag = [&](unsigned modifiers) {
        if (modifiers) x.key_down(XK_Shift_L);
        move_to_cell(x, driver.window, at.row, at.column);
        button(x, Button1, true);
        move_to_cell(x, driver.window, at.row, at.column + 4);
        move_to_cell(x, driver.window, at.row, at.column + 7);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        button(x, Button1, false);
        if (modifiers) x.key_up(XK_Shift_L);
    };
    ASSERT_TRUE(x.focus(driver.window));
    drag(kNoModifier);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(xclip(x, "clipboard", nullptr), "before") << "a plain drag copied";
    drag(kShift);
    std::string copied;
    for (int i = 0; i < 100 && copied != "Messages"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        copied = xclip(x, "clipboard", nullptr);
    }
    EXPECT_EQ(copied, "Messages");
}

// Pasted text is typed into INPUT as code page 437 keys: a short line through the middle
// button (PRIMARY) and Shift+Insert, then 10,000 characters in 100 lines through Ctrl+Shift+V
// (CLIPBOARD), far more than the 15-key buffer holds. Every line and character arrives.
TEST_F(CopyPasteE2E, PastesArriveWholeAsCodePageKeys) {
    ASSERT_TRUE(driver.start(kInputDemo, {"tally"}));
    ASSERT_TRUE(driver.wait_for_text("?", &screen)) << screen.text();
    XSession& x = driver.session;
    ASSERT_TRUE(x.focus(driver.window));
    offer(x, "primary", "caf\xC3\xA9 \xC2\xA3" "5\n");  // "café £5": é 130, £ 156
    move_to_cell(x, driver.window, 10, 10);
    button(x, Button2, true);
    button(x, Button2, false);
    const int cafe_sum = 'c' + 'a' + 'f' + 130 + ' ' + 156 + '5';
    EXPECT_TRUE(driver.wait_for_text("Got 1  7  " + std::to_string(cafe_sum), &screen))
        << screen.text();

    offer(x, "clipboard", "ab\r\n");
    ASSERT_TRUE(x.press_key(XK_Insert, kShift));
    EXPECT_TRUE(driver.wait_for_text("Got 2  9  " + std::to_string(cafe_sum + 'a' + 'b'), &screen))
        << screen.text();

    std::string big;
    long sum = cafe_sum + 'a' + 'b';
    for (int line = 0; line < 100; ++line) {
        for (int i = 0; i < 99; ++i) {
            const char c = static_cast<char>('A' + (line * 7 + i) % 26);
            big += c;
            sum += c;
        }
        big += '\n';
    }
    ASSERT_EQ(big.size(), 10000u);
    offer(x, "clipboard", big);
    const auto pasted_at = std::chrono::steady_clock::now();
    ASSERT_TRUE(x.press_key(XK_v, kControl | kShift));
    const std::string expected =
        "Got 102  " + std::to_string(9 + 9900) + "  " + std::to_string(sum);
    EXPECT_TRUE(driver.wait_for_text(expected, &screen, 30000)) << screen.text();
    std::printf("[ figure ] 10,000 pasted characters typed into INPUT in %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - pasted_at)
                                           .count()));
}

}  // namespace
