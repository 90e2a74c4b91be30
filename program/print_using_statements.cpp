// PRINT USING and LPRINT USING: the values of one statement through one format, printed as
// they are formatted.
#include "program/print_using_statements.h"

#include "console/console.h"
#include "errors/errors.h"
#include "files/files.h"
#include "numbers/numbers.h"
#include "strings/strings.h"

namespace {

// Formats the values of one statement in turn and sends each result out at once to the screen, the
// printer or a file. The value overloads share place, which carries the format position from one
// value to the next and uses local_ as the buffer between formatter and output. A pair of function
// pointers hides which device is in use. Once an error is pending, further values and the line end
// print nothing, but the destructor still cleans up.
constexpr int32_t kZoneWidth = 14;

void screen_print(int32_t, string_desc* text, int32_t newline) { print_text(text, newline); }
void screen_zone(int32_t) { print_comma_zone(); }

void printer_text(int32_t, string_desc* text, int32_t newline) { printer_print(text, newline); }

// "," on the printer: spaces up to the next 14-column zone.
void printer_zone(int32_t) {
    // Columns count from 1: at column 10 this prints 14 - 9 = 5 spaces and reaches 15; at column
    // 15, already a zone start, it prints a full 14.
    const int32_t column = printer_position(0);
    printer_print(string_space(kZoneWidth - (column - 1) % kZoneWidth), 0);
}

void file_text(int32_t number, string_desc* text, int32_t newline) {
    file_print(number, text, false, false, newline != 0);
}

// "," in PRINT #n, USING: the file's own 14-column zone rule, as after any PRINT # item.
void file_zone(int32_t number) { file_print(number, empty_string, false, true, false); }

}  // namespace

const UsingOutput screen_using_output{screen_print, screen_zone};
const UsingOutput printer_using_output{printer_text, printer_zone};
const UsingOutput file_using_output{file_text, file_zone};

PrintUsingStatement::PrintUsingStatement(int32_t mark, string_desc* format,
                                         const UsingOutput& output, int32_t file_number)
    : mark_(mark),
      format_(format),
      local_(string_new(0, false)),
      output_(output),
      file_number_(file_number) {
    // The file output is known by its address, so callers must pass file_using_output itself; a
    // copy would miss the begin and end calls.
    if (&output_ == &file_using_output) file_print_statement_begin(file_number_);
}

PrintUsingStatement::~PrintUsingStatement() {
    if (&output_ == &file_using_output) file_print_statement_end();
    // local_ belongs to this object and is freed by name, apart from the temporaries released by
    // the mark.
    string_free(local_);
    string_release_temps(mark_, 0);
}

template <typename Format>
PrintUsingStatement& PrintUsingStatement::place(Format format_value) {
    if (pending_error) return *this;
    // The returned position is where the next value goes on in the format.
    position_ = format_value(position_);
    output_.print(file_number_, local_, 0);
    // Emptied after printing, so the next value starts with a blank buffer.
    string_assign(local_, empty_string);
    return *this;
}

PrintUsingStatement& PrintUsingStatement::value(int32_t number) { return value(int64_t{number}); }

PrintUsingStatement& PrintUsingStatement::value(int64_t number) {
    return place([&](int32_t at) { return print_using_int64(format_, number, at, local_); });
}

PrintUsingStatement& PrintUsingStatement::value(uint64_t number) {
    return place([&](int32_t at) { return print_using_uint64(format_, number, at, local_); });
}

PrintUsingStatement& PrintUsingStatement::value(float number) {
    return place([&](int32_t at) { return print_using_single(format_, number, at, local_); });
}

PrintUsingStatement& PrintUsingStatement::value(double number) {
    return place([&](int32_t at) { return print_using_double(format_, number, at, local_); });
}

PrintUsingStatement& PrintUsingStatement::value(long double number) {
    return place([&](int32_t at) { return print_using_extended(format_, number, at, local_); });
}

PrintUsingStatement& PrintUsingStatement::value(string_desc* text) {
    return place([&](int32_t at) { return print_using_string(format_, at, local_, text); });
}

PrintUsingStatement& PrintUsingStatement::value(const char* literal) {
    return value(string_from_text(literal));
}

void PrintUsingStatement::end_line() {
    if (!pending_error) output_.print(file_number_, empty_string, 1);
}

void PrintUsingStatement::end_comma() {
    if (!pending_error) output_.zone(file_number_);
}
