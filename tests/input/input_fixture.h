// Fixture of the INPUT tests: a fresh runtime with the start-up screen and a scripted keyboard.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "display/fonts.h"
#include "display/frame_control.h"
#include "errors/errors.h"
#include "host/control.h"
#include "host/low_memory.h"
#include "input/input.h"
#include "input/keyboard.h"
#include "strings/strings.h"
#include "tests/console/console_fixture.h"

// Keys as read_key returns them: one character, or character 0 and a scan code.
inline std::string extended_key(uint8_t scan) { return std::string(1, '\0') + char(scan); }
inline const std::string kUp = extended_key(72);

// A float target's stored value; size is 32, 64 or 256 (a long double).
inline long double stored_float(const uint8_t* storage, int size) {
    if (size == 32) {
        float value;
        std::memcpy(&value, storage, sizeof value);
        return value;
    }
    if (size == 64) {
        double value;
        std::memcpy(&value, storage, sizeof value);
        return value;
    }
    long double value;
    std::memcpy(&value, storage, sizeof value);
    return value;
}

class InputTest : public ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        auto_display = 1;
        script().clear();
        next_index() = 0;
        before_each_key() = nullptr;
        ran_out() = false;
        set_input_key_source(scripted_key);
    }
    void TearDown() override { set_input_key_source(nullptr); }

    // Each character of keys is one key press.
    static void type_keys(const std::string& keys) {
        for (char c : keys) script().push_back(std::string(1, c));
    }
    static void type_key(const std::string& key) { script().push_back(key); }

    // Types the keys and Enter into the targets set up by the caller.
    static void input(const std::string& keys, int32_t count = 1, int32_t newline = 0) {
        type_keys(keys);
        type_keys("\r");
        input_line(count, newline);
        EXPECT_FALSE(ran_out()) << "INPUT wanted more keys than the script had";
    }

    // The cells from (1,1) up to the cursor: the line as typed from the top-left corner.
    static std::string typed_line() {
        const screen_image& image = dest();
        const int length = (image.cursor_row - 1) * image.width + image.cursor_col - 1 +
                           (image.wrap_pending ? 1 : 0);
        std::string text;
        for (int i = 0; i < length; ++i)
            text += char(char_at(i % image.width + 1, i / image.width + 1));
        return text;
    }

    // Called before each key is handed out (INPUT is then waiting for it).
    static std::function<void()>& before_each_key() {
        static std::function<void()> hook;
        return hook;
    }
    static bool& ran_out() {
        static bool value = false;
        return value;
    }

  private:
    static std::vector<std::string>& script() {
        static std::vector<std::string> keys;
        return keys;
    }
    static size_t& next_index() {
        static size_t index = 0;
        return index;
    }
    // Hands out the script; when it runs out the program is being stopped, so INPUT returns.
    static string_desc* scripted_key() {
        if (before_each_key()) before_each_key()();
        if (next_index() >= script().size()) {
            ran_out() = true;
            exit_in_progress = 1;
            return string_new(0, true);
        }
        const std::string& key = script()[next_index()++];
        return string_from_bytes(key.data(), static_cast<int32_t>(key.size()));
    }
};
