// The receiving side of CHAIN: a well-formed hand-over file moves the program to its folder,
// shortens COMMAND$ and is deleted; anything malformed is ignored and start-up goes on.
#include <climits>
#include <cstring>

#include "tests/files/files_fixture.h"

namespace {

// Each test puts a file in the scratch folder, sets a command line that usually ends in this tag
// and the file's name, and runs chain_check(). It then judges the outcome by the command line, the
// working folder and often the file itself. The command line and working folder belong to the
// whole process, so the fixture sets both before a test and undoes them after it. hand_over()
// builds the valid file, and the malformed ones are cut from it or put together word by word.
constexpr const char* kTag = "(unique-tag:=/@*$+-)";

std::string int32_bytes(int32_t value) {
    // The value is copied as it lies in memory, so the words have the byte order of the machine
    // running the test.
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// A hand-over file: format word, folder, screen-state block, end word.
std::string hand_over(const std::string& folder, const std::string& state = std::string(36, '\1')) {
    // Both lengths come from the strings themselves, so they always agree with the data. With the
    // default 36-byte state the file is 52 bytes plus the folder's name.
    return int32_bytes(1) + int32_bytes(static_cast<int32_t>(folder.size())) + folder +
           int32_bytes(static_cast<int32_t>(state.size())) + state + int32_bytes(0);
}

class ChainCheckTest : public FilesTest {
  protected:
    // The starting folder is saved before the move so that TearDown can go back to it; "target"
    // must exist for a hand-over to have somewhere to go.
    void SetUp() override {
        FilesTest::SetUp();
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        start_folder_ = cwd;
        ASSERT_EQ(chdir(folder_.c_str()), 0);
        std::filesystem::create_directory(path("target"));
        command_line = string_new(0, false);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(start_folder_.c_str()), 0);
        string_free(command_line);
        command_line = nullptr;
        FilesTest::TearDown();
    }
    void set_command_line(const std::string& text) {
        string_assign(command_line,
                      string_from_bytes(text.data(), static_cast<int32_t>(text.size())));
    }
    std::string current_folder() const { return std::filesystem::current_path().generic_string(); }
    std::string start_folder_;
};

TEST_F(ChainCheckTest, AWellFormedHandOverMovesShortensAndDeletes) {
    struct Case {
        const char* what;
        std::string arguments;
        std::string command;
    };
    const Case cases[] = {{"with arguments", "one two ", "one two"}, {"without arguments", "", ""}};
    for (const Case& c : cases) {
        // The case before leaves the process in "target", while the command line gives only a bare
        // file name.
        ASSERT_EQ(chdir(folder_.c_str()), 0);
        write_file("chain001.tmp", hand_over(path("target")));
        set_command_line(c.arguments + kTag + "chain001.tmp");
        chain_check();
        EXPECT_EQ(text(command_line), c.command) << c.what;
        EXPECT_EQ(current_folder(), path("target")) << c.what;
        EXPECT_FALSE(std::filesystem::exists(path("chain001.tmp"))) << c.what;
        EXPECT_EQ(pending_error, 0) << c.what;
        EXPECT_EQ(free_file_number(), 1) << c.what << ": nothing stays open";
    }
}

TEST_F(ChainCheckTest, MalformedHandOversAreIgnored) {
    const std::string folder = path("target");
    const std::string good = hand_over(folder);
    struct Case {
        const char* what;
        std::string name;
        std::string bytes;
    };
    // Each entry breaks one thing. Cutting at 12 keeps both leading words and four bytes of the
    // folder; "no end word" lacks just the last byte. The folder "/" is real, so there only the
    // state length is wrong. The explicit 5 keeps the NUL in the string. The odd names are as long
    // as a good one, 12 characters.
    const Case cases[] = {
        {"empty file", "chain002.tmp", ""},
        {"cut in the first word", "chain002.tmp", good.substr(0, 3)},
        {"cut in the folder", "chain002.tmp", good.substr(0, 12)},
        {"no end word", "chain002.tmp", good.substr(0, good.size() - 1)},
        {"huge folder length", "chain002.tmp", int32_bytes(1) + int32_bytes(INT32_MAX) + "abc"},
        {"negative folder length", "chain002.tmp", int32_bytes(1) + int32_bytes(-5) + good},
        {"state longer than the file", "chain002.tmp",
         int32_bytes(1) + int32_bytes(1) + "/" + int32_bytes(INT32_MAX) + int32_bytes(0)},
        {"negative state length", "chain002.tmp",
         int32_bytes(1) + int32_bytes(1) + "/" + int32_bytes(-4) + int32_bytes(0) + int32_bytes(0)},
        {"NUL inside the folder", "chain002.tmp", hand_over(std::string("/tm\0p", 5))},
        {"a slash in the name", "chain/02.tmp", good},
        {"dots in the name", "chain..2.tmp", good},
        {"a missing file", "chain003.tmp", ""},
    };
    for (const Case& c : cases) {
        // A name with a slash would need a subfolder, and chain003.tmp has to stay missing.
        if (c.name.find('/') == std::string::npos && c.name != "chain003.tmp")
            write_file(c.name, c.bytes);
        const std::string line = std::string("arg ") + kTag + c.name;
        set_command_line(line);
        chain_check();
        EXPECT_EQ(text(command_line), line) << c.what;
        EXPECT_EQ(current_folder(), folder_) << c.what;
        EXPECT_EQ(pending_error, 0) << c.what;
        if (c.name.find('/') == std::string::npos && c.name != "chain003.tmp") {
            EXPECT_TRUE(std::filesystem::exists(path(c.name))) << c.what << ": left in place";
        }
    }
}

TEST_F(ChainCheckTest, CommandLinesWithoutTheTagAreLeftAlone) {
    write_file("chain004.tmp", hand_over(path("target")));
    const std::string tag = kTag;
    // The near misses are a wrong extension, "_" for "-" in the tag, and a tag without its opening
    // bracket.
    for (const std::string& line :
         {std::string(""), std::string("plain arguments"), tag + "chain004.txt",
          std::string("(unique-tag:=/@*$+_)chain004.tmp"), tag.substr(1) + "chain004.tmp"}) {
        set_command_line(line);
        chain_check();
        EXPECT_EQ(text(command_line), line);
        EXPECT_EQ(current_folder(), folder_) << line;
    }
    // One look after the loop is enough: a file deleted by any of the lines would still be gone.
    EXPECT_TRUE(std::filesystem::exists(path("chain004.tmp")));
}

}  // namespace
