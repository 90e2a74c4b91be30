// The screenshot key end to end: Print Screen in the window writes the frame on show as a PNG
// into the desktop's pictures folder, and the page as UTF-8 text beside it.
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "tests/e2e/screen_driver.h"
#include "tests/support/png_writer.h"

namespace {

std::set<std::string> files_in(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') names.insert(entry->d_name);
        }
        closedir(dir);
    }
    return names;
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The decoded page as the screenshot writes it: rows without trailing spaces, as UTF-8.
std::string page_text(const DecodedScreen& screen) {
    std::string text;
    for (int row = 1; row <= DecodedScreen::kRows; ++row) {
        for (const char c : screen.trimmed_row(row)) {
            const auto code = static_cast<unsigned char>(c);
            if (code < 0x80) {
                text += c;
            } else {
                ADD_FAILURE() << "the test page has only ASCII";
            }
        }
        text += '\n';
    }
    return text;
}

class ScreenshotE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        KELDORA_E2E_SETUP(driver);
        char pattern[] = "/tmp/keldora-shots-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home = pattern;
        pictures = home + "/My Pictures";
        ASSERT_EQ(mkdir((home + "/config").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(pictures.c_str(), 0700), 0);
        std::ofstream(home + "/config/user-dirs.dirs")
            << "# written by the test\nXDG_PICTURES_DIR=\"$HOME/My Pictures\"\n";
        // The program inherits these.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    }
    void TearDown() override {
        driver.session.kill_program();
        if (!home.empty()) std::system(("rm -rf '" + home + "'").c_str());
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    ScreenDriver driver;
    std::string home, pictures;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// The PNG is the window's picture pixel for pixel and the text file is the page. The cursor
// blinks, so a shot taken on one side of a flip and read back on the other is taken again.
TEST_F(ScreenshotE2E, PrintScreenWritesTheWindowsPixelsAndThePageText) {
    ASSERT_TRUE(driver.start(kKeldora));
    DecodedScreen screen;
    ASSERT_TRUE(driver.wait_for_text("Rules (Y/N)? ", &screen)) << screen.text();
    bool same_pixels = false;
    for (int attempt = 1; attempt <= 4 && !same_pixels; ++attempt) {
        const std::set<std::string> before = files_in(pictures);
        ASSERT_TRUE(driver.session.focus(driver.window));
        ASSERT_TRUE(driver.session.press_key(XK_Print));
        std::set<std::string> added;
        for (int i = 0; i < 300 && added.size() < 2; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            added.clear();
            for (const std::string& name : files_in(pictures)) {
                if (!before.count(name)) added.insert(name);
            }
        }
        const WindowCapture window = driver.session.capture(driver.window);
        ASSERT_EQ(added.size(), 2u) << "no PNG and text file in " << pictures;
        const std::string png = pictures + "/" + *added.begin();
        const std::string txt = pictures + "/" + *added.rbegin();
        ASSERT_EQ(png.substr(png.size() - 4), ".png");
        ASSERT_EQ(txt.substr(txt.size() - 4), ".txt");
        EXPECT_EQ(png.substr(0, png.size() - 4), txt.substr(0, txt.size() - 4));
        EXPECT_EQ(file_text(txt), page_text(screen)) << txt;
        Picture shot;
        ASSERT_TRUE(read_png(png, &shot)) << png;
        ASSERT_EQ(shot.width, window.width);
        ASSERT_EQ(shot.height, window.height);
        same_pixels = shot.pixels == window.pixels;
    }
    EXPECT_TRUE(same_pixels) << "the PNG is not the window's picture";
    // The key is the window's own: the game never saw it and still waits for its answer.
    ASSERT_TRUE(driver.type("n\n"));
    EXPECT_TRUE(driver.wait_for_text("Guess #1? ", &screen)) << screen.text();
}

}  // namespace
