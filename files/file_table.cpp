// The file number table, the open-file record slots and their free-slot stack.
#include <cstring>

#include "errors/errors.h"
#include "files/files.h"
#include "files/private/file_records.h"
#include "files/private/read_ahead.h"
#include "files/private/sharing.h"

// Maps a file number to its slot, -1 when unbound. Entry 0 is a placeholder: lookups refuse
// numbers below 1.
std::vector<int32_t> file_number_table(1, -1);
// Indexed by slot in step with file_handles. Growth in take_file_slot can move the records, so a
// file_record pointer must not be kept across that call.
std::vector<file_record> file_records;
std::vector<int> file_handles;
uint8_t space_block[256];

namespace {
std::vector<int32_t> free_slots;
// Not reset by files_init, so serial numbers go on rising across a re-initialisation.
uint64_t next_serial_no = 0;
}  // namespace

void files_init() {
    std::memset(space_block, ' ', sizeof space_block);
    share_reset();
    file_number_table.assign(1, -1);
    file_records.clear();
    file_handles.clear();
    file_buffers.clear();
    free_slots.clear();
    print_statement_reset();
}

// Checks the range only: a freed slot still yields its record, so callers test in_use. Slot -1
// gives null, which lets file_slot_of_number feed straight in.
file_record* file_slot_record(int32_t slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= file_records.size()) return nullptr;
    return &file_records[static_cast<size_t>(slot)];
}

// Reuses the most recently freed slot before growing: with slots 0 to 2 made and 1 freed, the next
// calls return 1, then 3.
int32_t take_file_slot() {
    int32_t slot;
    if (!free_slots.empty()) {
        slot = free_slots.back();
        free_slots.pop_back();
    } else {
        slot = static_cast<int32_t>(file_records.size());
        file_records.emplace_back();
        file_handles.push_back(-1);
    }
    file_records[static_cast<size_t>(slot)] = file_record{};
    file_records[static_cast<size_t>(slot)].serial_no = ++next_serial_no;
    file_handles[static_cast<size_t>(slot)] = -1;
    read_ahead_reset(slot);
    return slot;
}

// Call once for each taken slot; a second call would stack it twice and hand it to two files.
void free_file_slot(int32_t slot) {
    file_record* record = file_slot_record(slot);
    if (!record) return;
    record->in_use = 0;
    file_handles[static_cast<size_t>(slot)] = -1;
    free_slots.push_back(slot);
}

int32_t file_slot_of_number(int32_t number) {
    if (number < 1 || static_cast<size_t>(number) >= file_number_table.size()) return -1;
    return file_number_table[static_cast<size_t>(number)];
}

// The slot must already exist. Binding number 5 in a table of size 1 grows it to 6 entries,
// leaving 1 to 4 unbound.
void bind_file_number(int32_t number, int32_t slot) {
    if (static_cast<size_t>(number) >= file_number_table.size()) {
        file_number_table.resize(static_cast<size_t>(number) + 1, -1);
    }
    file_number_table[static_cast<size_t>(number)] = slot;
    file_records[static_cast<size_t>(slot)].bound_number = number;
}

file_record* open_file_record(int32_t number, int32_t* slot_out) {
    if (pending_error) return nullptr;
    const int32_t slot = file_slot_of_number(number);
    file_record* record = file_slot_record(slot);
    if (!record || !record->in_use) {
        runtime_error(52);
        return nullptr;
    }
    // Whatever the number is used for now, the PRINT # bytes before it are in the file first.
    flush_print_statement(slot);
    if (slot_out) *slot_out = slot;
    return record;
}

// Meant for failures only, since 0 would also fall through to 75.
int32_t file_error_of(int32_t code) {
    switch (code) {
        case kSlotNotInUse:
            return 258;
        case kNoAccess:
            return 54;
        case kBadArgument:
            return 5;
        case kAccessDenied:
            return 70;
        default:
            return 75;
    }
}

// Finds the lowest unbound number without reserving it, so a repeated call gives the same answer
// until something is bound.
int32_t free_file_number() {
    if (pending_error) return 0;
    for (size_t n = 1; n < file_number_table.size(); ++n) {
        if (file_number_table[n] < 0) return static_cast<int32_t>(n);
    }
    return static_cast<int32_t>(file_number_table.size());
}
