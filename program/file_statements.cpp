// Statement forms for files and DATA, built from the file layer and the number readers.
#include "program/file_statements.h"

#include <cstring>

#include "errors/errors.h"
#include "files/files.h"
#include "numbers/numbers.h"
#include "strings/strings.h"

namespace {

// Moves values between translated variables and the DATA list or a file. A number goes through a
// reader that is told the target's type by a type word, then through a cast, and the temporaries
// go back to the caller's mark even when the read failed. Strings are cut out of DATA here, while
// the file layer fills them for INPUT #. A PRINT # statement is an object whose constructor and
// destructor bracket the chained items, so it has to live until its last item is printed.
constexpr uint32_t kSingle = kTargetFloat | 32;
constexpr uint32_t kDouble = kTargetFloat | 64;

// The type word is the width in bits, plus the unsigned flag when minus one converts to a positive
// value: int16_t gives 16, uint16_t gives kTargetUnsigned | 16.
template <typename T>
uint32_t type_word() {
    const uint32_t bits = sizeof(T) * 8;
    return static_cast<T>(-1) > 0 ? kTargetUnsigned | bits : bits;
}

template <typename T>
void read_integer(data_list& data, T* target, int32_t mark) {
    const long double value = read_number(data.bytes, &data.position, data.length, type_word<T>());
    // C++ leaves the conversion of an out-of-range value to an integer undefined, so the cast
    // needs a value that fits T; the type word tells the reader which type that is.
    if (!pending_error) *target = static_cast<T>(value);
    string_release_temps(mark, 0);
}

template <typename T>
void input_integer(int32_t number, T* target, int32_t mark) {
    const long double value = file_input_number(number, type_word<T>());
    if (!pending_error) *target = static_cast<T>(value);
    string_release_temps(mark, 0);
}

// A DATA string item: quoted up to the closing quote, else up to the next comma.
void read_string_item(data_list& data, string_desc* target) {
    // The position stays at the end, so further string READs raise the same error until
    // restore_data is called.
    if (data.position >= data.length) return runtime_error(4);
    const uint8_t* bytes = data.bytes;
    int64_t at = data.position;
    int64_t start = at;
    int64_t end = at;
    // Only a quote in the item's first byte opens a quoted item; leading blanks are not skipped
    // and become part of the text.
    if (bytes[at] == '"') {
        // For "A,B",C the text runs from 1 to 4, so its comma is kept; the second scan then finds
        // the comma at 5 and the next READ starts at 6. An unclosed quote takes the rest of the
        // list.
        start = ++at;
        while (at < data.length && bytes[at] != '"') ++at;
        end = at;
        while (at < data.length && bytes[at] != ',') ++at;
    } else {
        while (at < data.length && bytes[at] != ',') ++at;
        end = at;
    }
    // Steps over the comma, or stays at the end of the list. In A,,B the second READ starts on a
    // comma, stores an empty string and moves on to 3.
    data.position = at < data.length ? at + 1 : at;
    string_assign(target, string_from_bytes(bytes + start, static_cast<int32_t>(end - start)));
}

}  // namespace

data_list make_data_list(const char* items) {
    // The list points into items without copying it, so that text must outlive the list.
    return {reinterpret_cast<const uint8_t*>(items), static_cast<int64_t>(std::strlen(items)), 0};
}

void read_data(data_list& data, float* target, int32_t mark) {
    const long double value = read_number(data.bytes, &data.position, data.length, kSingle);
    if (!pending_error) *target = static_cast<float>(value);
    string_release_temps(mark, 0);
}

void read_data(data_list& data, double* target, int32_t mark) {
    const long double value = read_number(data.bytes, &data.position, data.length, kDouble);
    if (!pending_error) *target = static_cast<double>(value);
    string_release_temps(mark, 0);
}

void read_data(data_list& data, int8_t* target, int32_t mark) { read_integer(data, target, mark); }
void read_data(data_list& data, uint8_t* target, int32_t mark) { read_integer(data, target, mark); }
void read_data(data_list& data, int16_t* target, int32_t mark) { read_integer(data, target, mark); }
void read_data(data_list& data, uint16_t* target, int32_t mark) {
    read_integer(data, target, mark);
}
void read_data(data_list& data, int32_t* target, int32_t mark) { read_integer(data, target, mark); }
void read_data(data_list& data, uint32_t* target, int32_t mark) {
    read_integer(data, target, mark);
}

void read_data(data_list& data, int64_t* target, int32_t mark) {
    // Kept as an integer all the way: a long double with a 53-bit mantissa could not hold
    // 9007199254740993.
    const int64_t value = read_int64(data.bytes, &data.position, data.length);
    if (!pending_error) *target = value;
    string_release_temps(mark, 0);
}

void read_data(data_list& data, uint64_t* target, int32_t mark) {
    const uint64_t value = read_uint64(data.bytes, &data.position, data.length);
    if (!pending_error) *target = value;
    string_release_temps(mark, 0);
}

void read_data(data_list& data, string_desc* target, int32_t mark) {
    // Tested before reading, so an earlier error leaves both the target and the READ position
    // alone.
    if (!pending_error) read_string_item(data, target);
    string_release_temps(mark, 0);
}

void input_file(int32_t number, float* target, int32_t mark) {
    const long double value = file_input_number(number, kSingle);
    if (!pending_error) *target = static_cast<float>(value);
    string_release_temps(mark, 0);
}

void input_file(int32_t number, double* target, int32_t mark) {
    const long double value = file_input_number(number, kDouble);
    if (!pending_error) *target = static_cast<double>(value);
    string_release_temps(mark, 0);
}

void input_file(int32_t number, int8_t* target, int32_t mark) {
    input_integer(number, target, mark);
}
void input_file(int32_t number, uint8_t* target, int32_t mark) {
    input_integer(number, target, mark);
}
void input_file(int32_t number, int16_t* target, int32_t mark) {
    input_integer(number, target, mark);
}
void input_file(int32_t number, uint16_t* target, int32_t mark) {
    input_integer(number, target, mark);
}
void input_file(int32_t number, int32_t* target, int32_t mark) {
    input_integer(number, target, mark);
}
void input_file(int32_t number, uint32_t* target, int32_t mark) {
    input_integer(number, target, mark);
}

void input_file(int32_t number, int64_t* target, int32_t mark) {
    const int64_t value = file_input_int64(number);
    if (!pending_error) *target = value;
    string_release_temps(mark, 0);
}

void input_file(int32_t number, uint64_t* target, int32_t mark) {
    const uint64_t value = file_input_uint64(number);
    if (!pending_error) *target = value;
    string_release_temps(mark, 0);
}

void input_file(int32_t number, string_desc* target, int32_t mark) {
    // The file layer writes into the target itself, so the test has to come before the call.
    if (!pending_error) file_input_string(number, target);
    string_release_temps(mark, 0);
}

void line_input_file(int32_t number, string_desc* target, int32_t mark) {
    if (!pending_error) file_line_input(number, target);
    string_release_temps(mark, 0);
}

FilePrintStatement::FilePrintStatement(int32_t number, int32_t mark)
    : number_(number), mark_(mark) {
    // Called even with an error pending, so that the end call in the destructor has its begin.
    file_print_statement_begin(number);
}

FilePrintStatement::~FilePrintStatement() {
    file_print_statement_end();
    string_release_temps(mark_, 0);
}

void FilePrintStatement::print(string_desc* text, bool trailing_space, bool comma, bool newline) {
    if (!pending_error) file_print(number_, text, trailing_space, comma, newline);
}

FilePrintStatement& FilePrintStatement::text(const char* literal) {
    // Tested before the string is made, so a failed statement builds no more temporaries; print
    // tests again for the callers that come to it directly.
    if (!pending_error) print(string_from_text(literal), false, false, false);
    return *this;
}

FilePrintStatement& FilePrintStatement::number(float value) {
    if (!pending_error) print(text_of_single(value), true, false, false);
    return *this;
}

FilePrintStatement& FilePrintStatement::number(double value) {
    if (!pending_error) print(text_of_double(value), true, false, false);
    return *this;
}

FilePrintStatement& FilePrintStatement::item(string_desc* value) {
    print(value, false, false, false);
    return *this;
}

FilePrintStatement& FilePrintStatement::comma() {
    // The empty string adds no characters; the call is made for its comma flag alone.
    print(empty_string, false, true, false);
    return *this;
}

void FilePrintStatement::end_line() { print(empty_string, false, false, true); }
