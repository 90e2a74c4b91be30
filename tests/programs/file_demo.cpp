// A translated routine that writes a file with PRINT #, reads it back with LINE INPUT # and
// INPUT #, READs DATA, and provokes file errors (62, 55, 63, 53), printing each error number
// after the dialog has been answered. COMMAND$ is the path of the file it writes. It ends with
// END while a file is still open for APPEND: END's close-all closes it.
// With COMMAND$ "DENY path" it opens the file FOR BINARY LOCK READ WRITE and waits for an
// INPUT line: a second copy's OPEN meanwhile shows error 70.
// With COMMAND$ "LOCK path" it opens the file SHARED, LOCKs record 1 and waits for an INPUT
// line before it lets go: a second copy started meanwhile shows error 70.
#include "errors/errors.h"
#include "files/files.h"
#include "host/host.h"
#include "program/file_statements.h"
#include "program/frame.h"
#include "program/statements.h"
#include "strings/strings.h"

namespace {

int32_t last_error = 0;  // ERR of the statement that failed last

// Line end of a statement: the error (if any) is remembered, then the checkpoint shows it.
void statement_end(int32_t line) {
    if (pending_error) last_error = pending_error;
    checkpoint_if_needed(line);
}

void print_last_error(int32_t mark, int32_t line) {
    PrintStatement(mark).text("Error").number(static_cast<float>(last_error)).end_line();
    statement_end(line);
}

void open_path(string_desc* path, const char* suffix, int32_t mode, int32_t number, int32_t mark) {
    open_file(string_concat(path, string_from_text(suffix)), mode, kAccessNone, kLockNone, number,
              0, false);
    string_release_temps(mark, 0);
}

// The shared-file mode: OPEN path FOR RANDOM SHARED AS #1 LEN = 16, LOCK #1, 1, INPUT,
// UNLOCK #1, 1, END.
void shared_file_routine(string_desc* path, int32_t mark) {
    string_desc* answer = new_string_variable();
    PrintStatement(mark).text("Shared file demonstration").end_line();
    statement_end(1);
    open_file(path, kOpenRandom, kAccessNone, kLockShared, 1, 16, true);
    statement_end(2);
    last_error = 0;
    file_lock(1, 1, 0, 1);
    statement_end(3);
    if (last_error) {
        print_last_error(mark, 4);
    } else {
        PrintStatement(mark).text("Record 1 locked").end_line();
        statement_end(5);
    }
    input_string_variable(answer, mark);
    statement_end(6);
    if (!last_error) file_unlock(1, 1, 0, 1);
    statement_end(7);
    end_program();
}

// The denying mode: OPEN path FOR BINARY LOCK READ WRITE AS #1, INPUT, END.
void denying_file_routine(string_desc* path, int32_t mark) {
    string_desc* answer = new_string_variable();
    PrintStatement(mark).text("Denying file demonstration").end_line();
    statement_end(1);
    last_error = 0;
    open_file(path, kOpenBinary, kAccessNone, kLockReadWrite, 1, 0, false);
    statement_end(2);
    if (last_error) {
        print_last_error(mark, 3);
    } else {
        PrintStatement(mark).text("Opened, others kept out").end_line();
        statement_end(4);
    }
    input_string_variable(answer, mark);
    statement_end(5);
    end_program();
}

void file_demo_routine() {
    routine_entry();
    const int32_t mark = temp_top;
    string_desc* path = new_string_variable();
    string_desc* text = new_string_variable();
    float number = 0;
    string_assign(path, command_line);
    if (string_instr(1, path, string_from_text("DENY "), false) == 1) {
        string_assign(path, string_mid(path, 6, 0, false));
        string_release_temps(mark, 0);
        return denying_file_routine(path, mark);
    }
    if (string_instr(1, path, string_from_text("LOCK "), false) == 1) {
        string_assign(path, string_mid(path, 6, 0, false));
        string_release_temps(mark, 0);
        return shared_file_routine(path, mark);
    }
    PrintStatement(mark).text("File demonstration").end_line();
    statement_end(1);

    open_path(path, "", kOpenOutput, 1, mark);
    statement_end(2);
    FilePrintStatement(1, mark).text("A").comma().text("B").end_line();
    statement_end(3);
    FilePrintStatement(1, mark).text("KELDORA,").number(3.5f).end_line();
    statement_end(4);
    FilePrintStatement(1, mark).text("second line").end_line();
    statement_end(5);
    close_file(1, true);
    statement_end(6);

    open_path(path, "", kOpenInput, 1, mark);
    statement_end(7);
    line_input_file(1, text, mark);
    statement_end(8);
    PrintStatement(mark).text("[").item(text).text("]").end_line();
    statement_end(9);
    input_file(1, text, mark);
    input_file(1, &number, mark);
    statement_end(10);
    PrintStatement(mark).item(text).number(number).end_line();
    statement_end(11);
    line_input_file(1, text, mark);
    statement_end(12);
    PrintStatement(mark).item(text).end_line();
    statement_end(13);

    line_input_file(1, text, mark);  // past the end: 62
    statement_end(14);
    print_last_error(mark, 15);
    open_path(path, "", kOpenInput, 1, mark);  // already open: 55
    statement_end(16);
    print_last_error(mark, 17);
    file_seek(1, 0);  // 63
    statement_end(18);
    print_last_error(mark, 19);
    open_path(path, ".missing", kOpenInput, 2, mark);  // 53
    statement_end(20);
    print_last_error(mark, 21);

    data_list data = make_data_list("1.5E3,2.5,3.5,&HFFFF");
    float single = 0;
    int16_t a = 0, b = 0, c = 0;
    read_data(data, &single, mark);
    read_data(data, &a, mark);
    read_data(data, &b, mark);
    read_data(data, &c, mark);
    statement_end(22);
    PrintStatement(mark).text("DATA").number(single).number(a).number(b).number(c).end_line();
    statement_end(23);

    close_file(1, true);
    open_path(path, "", kOpenAppend, 3, mark);
    FilePrintStatement(3, mark).text("appended").end_line();
    statement_end(24);
    end_program();
}

}  // namespace

int main(int argc, char** argv) { return run_program(argc, argv, file_demo_routine); }
