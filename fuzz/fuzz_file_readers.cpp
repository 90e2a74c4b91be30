// INPUT #, LINE INPUT # and READ on random text: random file contents read through a real file
// with a random list of target types, and the same bytes read as DATA. Checks the errors each
// statement may raise, finite floating-point values, progress on every successful read, error
// 62 exactly at the end, and LINE INPUT # against a model of line ends and Ctrl+Z.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

#include "files/files.h"
#include "files/private/read_ahead.h"
#include "fuzz/fuzz_support.h"
#include "program/file_statements.h"

namespace {

constexpr int kKinds = 12;  // ten number types, a string, a line
enum : int { kStringItem = 10, kLine = 11 };

const std::string& file_path() {
    static const std::string path = [] {
        char pattern[] = "/tmp/fuzz_file_readers_XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0) close(fd);
        return std::string(pattern);
    }();
    return path;
}

int32_t take_error() {
    const int32_t number = pending_error;
    errors_reset_for_tests();
    return number;
}

// One INPUT # (or LINE INPUT #) of the kind; false when a floating-point target got a value
// that is not finite.
template <typename Read>
bool read_kind(int kind, string_desc* text, Read read) {
    switch (kind) {
        case 0: {
            float v = 0;
            read(&v);
            return std::isfinite(v);
        }
        case 1: {
            double v = 0;
            read(&v);
            return std::isfinite(v);
        }
        case 2: {
            int8_t v = 0;
            read(&v);
            return true;
        }
        case 3: {
            uint8_t v = 0;
            read(&v);
            return true;
        }
        case 4: {
            int16_t v = 0;
            read(&v);
            return true;
        }
        case 5: {
            uint16_t v = 0;
            read(&v);
            return true;
        }
        case 6: {
            int32_t v = 0;
            read(&v);
            return true;
        }
        case 7: {
            uint32_t v = 0;
            read(&v);
            return true;
        }
        case 8: {
            int64_t v = 0;
            read(&v);
            return true;
        }
        case 9: {
            uint64_t v = 0;
            read(&v);
            return true;
        }
        default:
            read(text);
            return true;
    }
}

bool allowed_file_error(int kind, int32_t error) {
    return error == 0 || error == 62 || (error == 6 && kind < kStringItem);
}

// The lines LINE INPUT # gives: text up to CR or LF, then one CR, LF, CR LF or LF CR; Ctrl+Z
// ends the text.
std::vector<std::string> model_lines(std::string content) {
    content = content.substr(0, content.find('\x1A'));
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < content.size()) {
        const size_t end = std::min(content.find_first_of("\r\n", at), content.size());
        lines.push_back(content.substr(at, end - at));
        at = end + 1;
        if (end + 1 < content.size() && content[end + 1] != content[end] &&
            (content[end + 1] == '\r' || content[end + 1] == '\n')) {
            ++at;
        }
    }
    return lines;
}

void open_input(const std::string& content) {
    std::ofstream(file_path(), std::ios::binary | std::ios::trunc) << content;
    open_file(string_from_text(file_path().c_str()), kOpenInput, kAccessNone, kLockNone, 1, 0,
              false);
    FUZZ_CHECK(pending_error == 0, "OPEN failed with %d", pending_error);
}

// Mixed reads until the end: every read either moves on or meets the end with error 62.
void read_mixed(const std::string& content, const std::vector<int>& kinds) {
    open_input(content);
    string_desc* text = string_new(0, false);
    const size_t limit = content.size() + 4;
    for (size_t n = 0; n < limit * 2; ++n) {
        const int kind = kinds[n % kinds.size()];
        const int64_t before = file_position(1);
        const bool at_end = file_eof(1) == -1;
        const bool finite = read_kind(kind, text, [&](auto* target) {
            if constexpr (std::is_same_v<decltype(target), string_desc*>) {
                if (kind == kLine) return line_input_file(1, target, temp_top);
                return input_file(1, target, temp_top);
            } else {
                input_file(1, target, temp_top);
            }
        });
        const int32_t error = take_error();
        FUZZ_CHECK(allowed_file_error(kind, error), "kind %d raised error %d", kind, error);
        FUZZ_CHECK(error != 0 || finite, "kind %d gave a value that is not finite", kind);
        const int64_t after = file_position(1);
        FUZZ_CHECK(after <= static_cast<int64_t>(content.size()) + 1, "position %lld past the end",
                   static_cast<long long>(after));
        if (at_end) FUZZ_CHECK(error == 62, "a read at the end gave error %d", error);
        if (error == 62) FUZZ_CHECK(file_eof(1) == -1, "error 62 before the end");
        if (error == 0) FUZZ_CHECK(after > before, "kind %d read without moving on", kind);
        if (at_end) break;
    }
    FUZZ_CHECK(file_eof(1) == -1, "the reads did not reach the end");
    string_free(text);
    close_file(1, true);
}

void read_lines(const std::string& content) {
    open_input(content);
    string_desc* line = string_new(0, false);
    for (const std::string& expected : model_lines(content)) {
        line_input_file(1, line, temp_top);
        FUZZ_CHECK(take_error() == 0, "LINE INPUT # failed before the end");
        FUZZ_CHECK(text_of(line) == expected, "LINE INPUT # read %zu bytes, the model %zu",
                   text_of(line).size(), expected.size());
    }
    FUZZ_CHECK(file_eof(1) == -1, "lines left after the model's last");
    line_input_file(1, line, temp_top);
    FUZZ_CHECK(take_error() == 62, "LINE INPUT # at the end did not raise 62");
    string_free(line);
    close_file(1, true);
}

// READ over the same bytes as DATA: errors 2 and 6 leave the position for a retry, so the
// walk stops there, as a program would stop in the error dialog.
void read_data_items(const std::string& content, const std::vector<int>& kinds) {
    data_list data{reinterpret_cast<const uint8_t*>(content.data()),
                   static_cast<int64_t>(content.size()), 0};
    string_desc* text = string_new(0, false);
    for (size_t n = 0; n < content.size() + 2; ++n) {
        const int kind = kinds[n % kinds.size()];
        const int64_t before = data.position;
        const bool finite =
            read_kind(kind, text, [&](auto* target) { read_data(data, target, temp_top); });
        const int32_t error = take_error();
        FUZZ_CHECK(error == 0 || error == 4 || ((error == 2 || error == 6) && kind < kStringItem),
                   "READ of kind %d raised error %d", kind, error);
        FUZZ_CHECK(error != 0 || finite, "READ of kind %d gave a value that is not finite", kind);
        FUZZ_CHECK(data.position >= before && data.position <= data.length + 1,
                   "READ position %lld", static_cast<long long>(data.position));
        if (error == 2 || error == 6) FUZZ_CHECK(data.position == before, "no retry position");
        if (error == 4) FUZZ_CHECK(before >= data.length, "Out of DATA before the end");
        if (error != 0) break;
        FUZZ_CHECK(data.position > before, "READ of kind %d did not move on", kind);
    }
    string_free(text);
}

}  // namespace

// Layout: one byte (bit 7: lines only against the model; bit 6: the contents come after a line
// that ends a few bytes before the end of the first read-ahead fill, so that they straddle it;
// bits 4-5: how few; bits 0-3: number of kinds), the kinds, then the file's contents.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz_reset_runtime(), files_init(), true);
    (void)ready;
    FuzzBytes bytes(data, size);
    const uint8_t head = bytes.byte();
    std::vector<int> kinds;
    for (int i = 0; i < (head & 15) + 1; ++i) kinds.push_back(bytes.byte() % kKinds);
    const size_t used = std::min(size, size_t{1} + kinds.size());
    std::string content(reinterpret_cast<const char*>(data) + used, size - used);
    if (head & 0x40) {
        const auto before_end = static_cast<size_t>(2 + ((head >> 4) & 3));
        content = std::string(static_cast<size_t>(kReadAheadBytes) - before_end - 2, '7') + "\r\n" +
                  content;
    }
    const int32_t mark = temp_top;
    if (head & 0x80) {
        read_lines(content);
    } else {
        read_mixed(content, kinds);
        for (int& kind : kinds) kind = kind == kLine ? kStringItem : kind;  // READ has no lines
        read_data_items(content, kinds);
    }
    string_release_temps(mark, 0);
    errors_reset_for_tests();
    return 0;
}
