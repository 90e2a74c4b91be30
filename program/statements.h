// Statement forms that translated code uses: PRINT items, INPUT of one variable, COLOR, CLS,
// variables from program storage, SINGLE arrays and FOR loops. Program thread only.
#pragma once

#include <cstdint>

struct string_desc;

// PRINT: every item goes through one statement-local string; items print only while no error
// is pending; the statement's temporaries are released when it ends.
class PrintStatement {
  public:
    explicit PrintStatement(int32_t mark);
    ~PrintStatement();
    PrintStatement(const PrintStatement&) = delete;
    PrintStatement& operator=(const PrintStatement&) = delete;

    PrintStatement& text(const char* literal); // PRINT "text";
    PrintStatement& number(float value);       // PRINT x; (its STR$ text and a space)
    PrintStatement& number_double(double value);
    PrintStatement& number_integer(int32_t value);  // INTEGER and LONG
    PrintStatement& item(string_desc* value);  // PRINT s$;
    PrintStatement& tab(int32_t column);       // TAB(n)
    PrintStatement& spc(int32_t count);        // SPC(n)
    PrintStatement& comma();                   // "," : the next print zone
    void end_line();                           // the line end of a PRINT without ";"

  private:
    void print_item(string_desc* value);
    int32_t mark_;
    string_desc* local_;
};

// INPUT of several targets of any type: the prompt, then the targets in order, then run().
// The typed line is checked key by key, so every target receives a value of its type.
class InputStatement {
  public:
    explicit InputStatement(int32_t mark) : mark_(mark) {}
    // INPUT "text"; (question = true: "? " follows) or INPUT "text", (no question mark).
    InputStatement& prompt(string_desc* text, bool question);
    InputStatement& target(float* variable);
    InputStatement& target(double* variable);
    InputStatement& target(int16_t* variable);
    InputStatement& target(int32_t* variable);
    InputStatement& target(string_desc* variable);
    // LINE INPUT: the whole line into one string target.
    InputStatement& whole_line(string_desc* variable);
    // `newline` 0 for INPUT; ("INPUT ...;" keeps the cursor on the line).
    void run(bool newline = true);

  private:
    InputStatement& add(void* variable, uint32_t type);
    int32_t mark_;
    int32_t count_ = 0;
    bool prompted_ = false;
};

// STOP: "Break in N" on its own line, then the end of the program.
[[noreturn]] void stop_program(int32_t basic_line);

// A bare PRINT.
void print_blank_line(int32_t mark);
// INPUT with the prompt "? " into a string or a SINGLE variable.
void input_string_variable(string_desc* variable, int32_t mark);
void input_single_variable(float* variable, int32_t mark);

// Storage created once on the routine's first entry and kept for the process.
float* new_single_variable();
string_desc* new_string_variable();

struct single_array {
    float* elements;
    int32_t lower_bound;
    uint32_t count;
};
single_array* new_single_array(int32_t lower_bound, int32_t upper_bound);
// Element of a SINGLE subscript (rounded to the nearest integer, ties to even); element 0 after a
// failed bounds check.
float& element(single_array* array, float index);
// Stores into an element unless the bounds check (or anything earlier) raised an error.
void store_element(single_array* array, float index, float value);

// FOR with DOUBLE start, limit and step.
struct for_loop {
    double counter, limit, step;
    void start(double first, double last, double step_size);
    // Assigns the loop variable; true while the loop goes on.
    bool test(float* variable) const;
    // NEXT: the counter follows the loop variable's current value.
    void next(const float* variable);
};

// BASIC truth values of comparisons.
inline int32_t truth(bool condition) { return condition ? -1 : 0; }
