// Statement forms of translated code for files and DATA: READ into each variable type, INPUT #
// of numbers and strings, LINE INPUT #, PRINT # items. Program thread only. Each form stores
// into its target only when no error is pending, and releases the statement's temporaries.
#pragma once

#include <cstdint>

struct string_desc;

// The program's DATA: every item of its DATA statements joined by commas, and the READ
// position (RESTORE puts it back to 0).
struct data_list {
    const uint8_t* bytes;
    int64_t length;
    int64_t position;
};
data_list make_data_list(const char* items);
inline void restore_data(data_list& data) { data.position = 0; }

// READ variable: a number item converted for the variable's type, or a string item (quoted, or
// up to the next comma).
void read_data(data_list& data, float* target, int32_t mark);
void read_data(data_list& data, double* target, int32_t mark);
void read_data(data_list& data, int8_t* target, int32_t mark);
void read_data(data_list& data, uint8_t* target, int32_t mark);
void read_data(data_list& data, int16_t* target, int32_t mark);
void read_data(data_list& data, uint16_t* target, int32_t mark);
void read_data(data_list& data, int32_t* target, int32_t mark);
void read_data(data_list& data, uint32_t* target, int32_t mark);
void read_data(data_list& data, int64_t* target, int32_t mark);
void read_data(data_list& data, uint64_t* target, int32_t mark);
void read_data(data_list& data, string_desc* target, int32_t mark);

// INPUT #n, variable.
void input_file(int32_t number, float* target, int32_t mark);
void input_file(int32_t number, double* target, int32_t mark);
void input_file(int32_t number, int8_t* target, int32_t mark);
void input_file(int32_t number, uint8_t* target, int32_t mark);
void input_file(int32_t number, int16_t* target, int32_t mark);
void input_file(int32_t number, uint16_t* target, int32_t mark);
void input_file(int32_t number, int32_t* target, int32_t mark);
void input_file(int32_t number, uint32_t* target, int32_t mark);
void input_file(int32_t number, int64_t* target, int32_t mark);
void input_file(int32_t number, uint64_t* target, int32_t mark);
void input_file(int32_t number, string_desc* target, int32_t mark);

// LINE INPUT #n, var$.
void line_input_file(int32_t number, string_desc* target, int32_t mark);

// PRINT #n: items print only while no error is pending; ";" items follow each other, a comma
// moves to the next 14-column zone; the temporaries are released when the statement ends.
class FilePrintStatement {
  public:
    FilePrintStatement(int32_t number, int32_t mark);
    ~FilePrintStatement();
    FilePrintStatement(const FilePrintStatement&) = delete;
    FilePrintStatement& operator=(const FilePrintStatement&) = delete;

    FilePrintStatement& text(const char* literal);  // PRINT #n, "text";
    FilePrintStatement& number(float value);        // PRINT #n, x; (STR$ text and a space)
    FilePrintStatement& number(double value);       // PRINT #n, x#;
    FilePrintStatement& item(string_desc* value);   // PRINT #n, s$;
    FilePrintStatement& comma();                    // the "," between items
    void end_line();                                // the line end of a PRINT # without ";"

  private:
    void print(string_desc* text, bool trailing_space, bool comma, bool newline);
    int32_t number_;
    int32_t mark_;
};
