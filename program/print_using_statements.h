// PRINT USING and LPRINT USING for translated code: one format, a list of values of mixed
// types, and the ending ";" or "," or none. Program thread only.
#pragma once

#include <cstdint>

struct string_desc;

// Where a statement's text goes: the text with or without a line end, and the "," zone step.
// The number names the file for PRINT #n, USING and is ignored by the screen and the printer.
struct UsingOutput {
    void (*print)(int32_t file_number, string_desc* text, int32_t newline);
    void (*zone)(int32_t file_number);
};
extern const UsingOutput screen_using_output;   // PRINT USING: the text output engine
extern const UsingOutput printer_using_output;  // LPRINT USING: the printer page
extern const UsingOutput file_using_output;     // PRINT #n, USING: the file number's file

// PRINT USING (or, with printer_using_output, LPRINT USING; with file_using_output and a file
// number, PRINT #n, USING). Each value is formatted from the
// position the previous one returned and its text printed at once; after an error the remaining
// values and the ending do nothing. The statement's temporaries are released when it ends.
class PrintUsingStatement {
  public:
    PrintUsingStatement(int32_t mark, string_desc* format,
                        const UsingOutput& output = screen_using_output, int32_t file_number = 0);
    ~PrintUsingStatement();
    PrintUsingStatement(const PrintUsingStatement&) = delete;
    PrintUsingStatement& operator=(const PrintUsingStatement&) = delete;

    PrintUsingStatement& value(int32_t number);  // INTEGER and LONG (widened)
    PrintUsingStatement& value(int64_t number);
    PrintUsingStatement& value(uint64_t number);
    PrintUsingStatement& value(float number);        // SINGLE
    PrintUsingStatement& value(double number);       // DOUBLE
    PrintUsingStatement& value(long double number);  // extended
    PrintUsingStatement& value(string_desc* text);
    PrintUsingStatement& value(const char* literal);
    void end_line();   // the statement ends without ";" or ","
    void end_comma();  // it ends with ",": on to the next print zone
                       // (ending with ";" needs no call)

  private:
    template <typename Format>
    PrintUsingStatement& place(Format format_value);

    int32_t mark_;
    string_desc* format_;
    string_desc* local_;
    const UsingOutput& output_;
    int32_t file_number_;
    int32_t position_ = 0;
};
