// Bad input from outside, end to end, for the Linux build and (with KELDORA_WINDOWS_BUILD set)
// the Windows build under Wine alike: arguments that are not ASCII or very long, and a file in
// a folder that does not exist. The program answers with BASIC errors or shows what it got,
// and ends as asked with exit code 0.
#include <X11/keysym.h>

#include <filesystem>

#include "tests/e2e/screen_driver.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kFileDemo = KELDORA_BINARY_DIR "/tests/file_demo";
const std::string kChainDemo = KELDORA_BINARY_DIR "/tests/chain_demo";

class BadInputE2E : public ::testing::Test {
  protected:
    void SetUp() override { KELDORA_E2E_SETUP(driver); }

    // The caption of the error box that is up, answered with Y; empty when none came within
    // timeout_ms.
    std::string answer_next_box(int timeout_ms) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        do {
            for (int number : {5, 52, 53, 54, 55, 62, 63, 64, 68, 70, 75, 76}) {
                const std::string caption = "Unhandled Error #" + std::to_string(number);
                const Window box = driver.session.find_window(caption, 0);
                if (!box) continue;
                if (!driver.dialog_takes_focus(box) || !driver.session.press_key(XK_y)) return "";
                for (int i = 0; i < 200 && driver.session.find_window(caption, 0) == box; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                return caption;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return "";
    }

    ScreenDriver driver;
};

// Every statement on the file meets an error; each box is answered and the program reaches its
// end prompt. Nothing is made on the way to the missing folder.
TEST_F(BadInputE2E, FileInAMissingFolderGivesPathNotFoundAndGoesOn) {
    const std::string folder = make_temporary_folder("bad_input");
    ASSERT_FALSE(folder.empty());
    const std::string missing = folder + "/missing";
    ASSERT_TRUE(driver.start(kFileDemo, {missing + "/demo.txt"}));
    std::vector<std::string> captions;
    DecodedScreen screen;
    for (int i = 0; i < 40; ++i) {
        const std::string caption = answer_next_box(i == 0 ? ScreenDriver::kTimeoutMs : 1500);
        if (caption.empty()) break;
        captions.push_back(caption);
    }
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), "Unhandled Error #76") << "OPEN in a missing folder";
    ASSERT_TRUE(driver.wait_for_text("Press any key to continue", &screen)) << screen.text();
    EXPECT_EQ(screen.trimmed_row(1), "File demonstration");
    ASSERT_TRUE(driver.type("x"));
    EXPECT_EQ(driver.wait_exit(), 0);
    EXPECT_FALSE(std::filesystem::exists(missing));
    std::filesystem::remove_all(folder);
}

// COMMAND$ keeps the bytes it was given, whatever they are, and an argument of 30,000
// characters (close to the longest command line Windows takes) wraps down the screen.
TEST_F(BadInputE2E, NonAsciiAndVeryLongArgumentsReachCommandLine) {
    const std::string long_argument(30000, 'x');
    ASSERT_TRUE(driver.start(kChainDemo, {"caf\xc3\xa9", "\xff\xfe", long_argument}));
    DecodedScreen screen;
    ASSERT_TRUE(driver.wait_for_text("FOLDER=[", &screen)) << screen.text();
    const auto folder_row = screen.find_text("FOLDER=[").row;
    ASSERT_GT(folder_row, 1);
    const std::string above = screen.trimmed_row(folder_row - 1);
    EXPECT_EQ(above.substr(above.size() - 2), "x]") << screen.text();
    EXPECT_EQ(screen.trimmed_row(folder_row - 2), std::string(80, 'x')) << screen.text();
    ASSERT_TRUE(driver.session.close_window(driver.window));
    EXPECT_EQ(driver.wait_exit(), 0);
}

}  // namespace
