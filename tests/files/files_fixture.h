// The file tests' fixture: fresh runtime tables and a temporary folder of real files.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "errors/errors.h"
#include "files/files.h"
#include "host/control.h"
#include "strings/strings.h"
#include "tests/support/temp_folder.h"

// Gives each test its own temporary folder of real files and resets the error, control and file
// state before it runs; the string setup runs once per process, guarded by a static flag. Helpers
// take bare file names and put the folder in front, so a name that must reach OPEN unchanged has
// to bypass name(). Afterwards the files are closed first, then temporary strings are released
// back to the mark, and the folder goes last.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static bool strings_ready = false;
        if (!strings_ready) strings_init();
        strings_ready = true;
        errors_reset_for_tests();
        control_reset_for_tests();
        files_init();
        folder_ = make_temporary_folder("files_test");
        ASSERT_FALSE(folder_.empty());
        mark_ = temp_top;
    }
    void TearDown() override {
        close_all_files();
        string_release_temps(mark_, 0);
        std::filesystem::remove_all(folder_);
    }

    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    string_desc* name(const std::string& file) const {
        return string_from_text(string_text_store(path(file)));
    }
    // A stable copy of a text for string_from_text, which only views it.
    const char* string_text_store(const std::string& text) const {
        // A deque does not move its elements on push_back, so pointers handed out earlier stay
        // valid; a growing vector would move short strings and leave them dangling.
        texts_.push_back(text);
        return texts_.back().c_str();
    }

    void write_file(const std::string& file, const std::string& bytes) const {
        // The unnamed stream closes at the end of this statement, so its buffer is written out
        // before the test opens the file.
        std::ofstream(path(file), std::ios::binary) << bytes;
    }
    std::string read_file(const std::string& file) const {
        std::ifstream in(path(file), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void open(const std::string& file, int32_t mode, int32_t number) const {
        open_file(name(file), mode, kAccessNone, kLockNone, number, 0, false);
    }
    // The pending error, cleared for the next step.
    static int32_t take_error() {
        const int32_t number = pending_error;
        errors_reset_for_tests();
        return number;
    }
    static std::string text(const string_desc* s) {
        return std::string(reinterpret_cast<const char*>(s->chars), static_cast<size_t>(s->len));
    }

    std::string folder_;
    int32_t mark_ = 0;
    mutable std::deque<std::string> texts_;
};
