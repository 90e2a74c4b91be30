// CLOSE of one file number or of all of them.
#include <cstdlib>

#include "errors/errors.h"
#include "files/files.h"
#include "files/private/file_records.h"

void close_file_number(int32_t number) {
    const int32_t slot = file_slot_of_number(number);
    file_record* record = file_slot_record(slot);
    if (!record) return;
    flush_print_statement(slot);
    file_number_table[static_cast<size_t>(number)] = -1;
    record->bound_number = 0;
    std::free(record->record_buffer);
    record->record_buffer = nullptr;
    record->field_list = nullptr;
    os_close(slot);
}

void close_file(int32_t number, bool number_given) {
    if (pending_error) return;
    if (!number_given) return close_all_files();
    close_file_number(number);
}

// Runs even with an error pending: END and the shutdown sequence must close everything.
void close_all_files() {
    abandon_print_statement();
    for (size_t n = 1; n < file_number_table.size(); ++n) {
        close_file_number(static_cast<int32_t>(n));
    }
}
