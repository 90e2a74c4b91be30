// Files end to end: the demonstration program writes, reads back and provokes file errors in
// its window; the dialogs are answered with real keys, the screen is read from the window's
// pixels and the file it leaves is checked byte for byte.
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/e2e/screen_driver.h"

namespace {

const std::string kFileDemo = KELDORA_BINARY_DIR "/tests/file_demo";
const std::string kChainDemo = KELDORA_BINARY_DIR "/tests/chain_demo";

std::string int32_bytes(int32_t value) {
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

class FileDemoE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        KELDORA_E2E_SETUP(driver);
        char pattern[] = "/tmp/file_demo_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void answer(const std::string& caption) {
        Window dialog = driver.session.find_window(caption, ScreenDriver::kTimeoutMs);
        ASSERT_NE(dialog, 0u) << caption;
        ASSERT_TRUE(driver.dialog_takes_focus(dialog));
        ASSERT_TRUE(driver.session.press_key(XK_y)) << caption;
        for (int i = 0; i < 200 && driver.session.find_window(caption, 0) == dialog; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    ScreenDriver driver;
    std::string folder_;
};

TEST_F(FileDemoE2E, WritesReadsReportsErrorsAndLeavesTheFileWhole) {
    const std::string file = folder_ + "/demo.txt";
    ASSERT_TRUE(driver.start(kFileDemo, {file}));
    for (const char* caption : {"Unhandled Error #62", "Unhandled Error #55", "Unhandled Error #63",
                                "Unhandled Error #53"}) {
        answer(caption);
    }
    DecodedScreen screen;
    ASSERT_TRUE(driver.wait_for_text("Press any key to continue", &screen)) << screen.text();
    const std::vector<std::string> rows = {
        "File demonstration", "[A             B]", "KELDORA 3.5", "second line",       "Error 62",
        "Error 55",           "Error 63",          "Error 53",    "DATA 1500  2  4 -1"};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(screen.trimmed_row(static_cast<int>(i) + 1), rows[i]) << screen.text();
    }
    ASSERT_TRUE(driver.type("x"));
    EXPECT_EQ(driver.wait_exit(), 0);

    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes,
              "A" + std::string(13, ' ') + "B\r\nKELDORA, 3.5 \r\nsecond line\r\nappended\r\n");
    EXPECT_FALSE(std::filesystem::exists(file + ".missing"));
}

// Two copies side by side, each in its own X server: the first LOCKs record 1 of a shared
// file, the second's LOCK of the same record shows error 70; once the first has let go, a
// third copy locks it.
TEST_F(FileDemoE2E, SecondCopyMeetsTheFirstOnesLock) {
    const std::string file = folder_ + "/members.dat";
    ASSERT_TRUE(driver.start(kFileDemo, {"LOCK", file}));
    DecodedScreen screen;
    ASSERT_TRUE(driver.wait_for_text("Record 1 locked", &screen)) << screen.text();

    ScreenDriver second;
    KELDORA_E2E_SETUP(second);
    ASSERT_TRUE(second.start(kFileDemo, {"LOCK", file}));
    Window dialog = second.session.find_window("Unhandled Error #70", ScreenDriver::kTimeoutMs);
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(second.dialog_takes_focus(dialog));
    ASSERT_TRUE(second.session.press_key(XK_y));
    ASSERT_TRUE(second.wait_for_text("Error 70", &screen)) << screen.text();
    EXPECT_EQ(screen.trimmed_row(1), "Shared file demonstration");
    ASSERT_TRUE(second.wait_for_text("?", &screen)) << screen.text();
    ASSERT_TRUE(second.type("\n"));
    ASSERT_TRUE(second.wait_for_text("Press any key to continue", &screen)) << screen.text();
    ASSERT_TRUE(second.type("x"));
    EXPECT_EQ(second.wait_exit(), 0);

    ASSERT_TRUE(driver.type("\n"));
    ASSERT_TRUE(driver.wait_for_text("Press any key to continue", &screen)) << screen.text();
    ASSERT_TRUE(driver.type("x"));
    EXPECT_EQ(driver.wait_exit(), 0);

    ScreenDriver third;
    KELDORA_E2E_SETUP(third);
    ASSERT_TRUE(third.start(kFileDemo, {"LOCK", file}));
    ASSERT_TRUE(third.wait_for_text("Record 1 locked", &screen)) << screen.text();
    ASSERT_TRUE(third.type("\n"));
    ASSERT_TRUE(third.wait_for_text("Press any key to continue", &screen)) << screen.text();
    ASSERT_TRUE(third.type("x"));
    EXPECT_EQ(third.wait_exit(), 0);
}

// Two copies side by side: the first opens a file FOR BINARY LOCK READ WRITE, so the second's
// OPEN of it is refused with error 70 until the first has closed it.
TEST_F(FileDemoE2E, SecondCopyIsKeptOutByTheFirstOnesLockClause) {
    const std::string file = folder_ + "/kept.dat";
    ASSERT_TRUE(driver.start(kFileDemo, {"DENY", file}));
    DecodedScreen screen;
    ASSERT_TRUE(driver.wait_for_text("Opened, others kept out", &screen)) << screen.text();

    ScreenDriver second;
    KELDORA_E2E_SETUP(second);
    ASSERT_TRUE(second.start(kFileDemo, {"DENY", file}));
    Window dialog = second.session.find_window("Unhandled Error #70", ScreenDriver::kTimeoutMs);
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(second.dialog_takes_focus(dialog));
    ASSERT_TRUE(second.session.press_key(XK_y));
    ASSERT_TRUE(second.wait_for_text("Error 70", &screen)) << screen.text();
    ASSERT_TRUE(second.wait_for_text("?", &screen)) << screen.text();
    ASSERT_TRUE(second.type("\n"));
    ASSERT_TRUE(second.wait_for_text("Press any key to continue", &screen)) << screen.text();
    ASSERT_TRUE(second.type("x"));
    EXPECT_EQ(second.wait_exit(), 0);

    ASSERT_TRUE(driver.type("\n"));
    ASSERT_TRUE(driver.wait_for_text("Press any key to continue", &screen)) << screen.text();
    ASSERT_TRUE(driver.type("x"));
    EXPECT_EQ(driver.wait_exit(), 0);

    ScreenDriver third;
    KELDORA_E2E_SETUP(third);
    ASSERT_TRUE(third.start(kFileDemo, {"DENY", file}));
    ASSERT_TRUE(third.wait_for_text("Opened, others kept out", &screen)) << screen.text();
    ASSERT_TRUE(third.type("\n"));
    ASSERT_TRUE(third.wait_for_text("Press any key to continue", &screen)) << screen.text();
    ASSERT_TRUE(third.type("x"));
    EXPECT_EQ(third.wait_exit(), 0);
}

// A start by CHAIN: the hand-over file in the program's folder names the folder to continue in;
// the program shows the shortened COMMAND$ and the new folder, and the file is gone.
TEST_F(FileDemoE2E, ChainedStartMovesToTheHandedOverFolder) {
    char name[16];
    std::snprintf(name, sizeof name, "chain%03d.tmp", static_cast<int>(getpid() % 1000));
    // The hand-over file lies in the program's own folder, which the Windows build has apart.
    const std::string windows = XSession::windows_build();
    const std::string hand_over_path =
        (windows.empty() ? std::string(KELDORA_BINARY_DIR) : windows) + "/tests/" + name;
    {
        std::ofstream out(hand_over_path, std::ios::binary);
        out << int32_bytes(1) << int32_bytes(static_cast<int32_t>(folder_.size())) << folder_
            << int32_bytes(0) << int32_bytes(0);
    }
    ASSERT_TRUE(driver.start(kChainDemo, {"alpha", std::string("(unique-tag:=/@*$+-)") + name}));
    DecodedScreen screen;
    ASSERT_TRUE(driver.wait_for_text("FOLDER=", &screen)) << screen.text();
    EXPECT_EQ(screen.trimmed_row(1), "COMMAND$=[alpha]");
    // Wine shows a Linux folder on its drive Z:, with Windows' separators.
    std::string shown = folder_;
    if (!windows.empty()) {
        std::replace(shown.begin(), shown.end(), '/', '\\');
        shown = "Z:" + shown;
    }
    EXPECT_EQ(screen.trimmed_row(2), "FOLDER=[" + shown + "]");
    EXPECT_FALSE(std::filesystem::exists(hand_over_path));
    std::filesystem::remove(hand_over_path);
}

}  // namespace
