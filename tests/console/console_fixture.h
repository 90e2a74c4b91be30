// Shared fixture of the console tests: a fresh runtime with the start-up screen, and readers
// for cells and rows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "display/fonts.h"
#include "errors/errors.h"
#include "host/control.h"
#include "host/low_memory.h"
#include "input/keyboard.h"
#include "strings/strings.h"
#include "tests/support/runtime_reset.h"

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_runtime_for_tests();
    }

    static screen_image& dest() { return *destination_image; }

    // The two bytes of a cell of an image (the destination by default).
    static uint8_t char_at(int column, int row, const screen_image* image = nullptr) {
        const screen_image& i = image ? *image : dest();
        return i.pixels[((row - 1) * i.width + (column - 1)) * 2];
    }
    static uint8_t attr_at(int column, int row, const screen_image* image = nullptr) {
        const screen_image& i = image ? *image : dest();
        return i.pixels[((row - 1) * i.width + (column - 1)) * 2 + 1];
    }
    // The characters of a text row, trailing spaces removed.
    static std::string row_text(int row, const screen_image* image = nullptr) {
        const screen_image& i = image ? *image : dest();
        std::string text;
        for (int column = 1; column <= i.width; ++column) text += char(char_at(column, row, &i));
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    static void print(const std::string& text, int newline = 0) {
        print_text(string_from_bytes(text.data(), static_cast<int32_t>(text.size())), newline);
    }
    static void put_cursor(int column, int row) {
        dest().cursor_col = static_cast<int16_t>(column);
        dest().cursor_row = static_cast<int16_t>(row);
    }
    static std::string text_of(const string_desc* s) {
        return std::string(reinterpret_cast<const char*>(s->chars), static_cast<size_t>(s->len));
    }
    // Writes a marker character on every row so that moves and clears show.
    static void mark_rows(screen_image* image = nullptr) {
        screen_image& i = image ? *image : dest();
        for (int row = 1; row <= i.height; ++row)
            i.pixels[(row - 1) * i.width * 2] = 'A' + (row - 1) % 26;
    }
};
