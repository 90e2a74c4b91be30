// The statement frame: what translated code does around every line and statement.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/control.h"

// Set by INPUT around its per-key housekeeping so the checkpoint stays out. Program thread only.
extern int32_t checkpoint_suppressed;

// Shows a pending error, waits during a pause and parks the thread at shutdown. Called when
// checkpoint_needed is set (line 0 from the timed waits). Program thread only.
void statement_checkpoint(int32_t line, int32_t include_line, const char* include_file);

// Returns offset when it is below count; otherwise raises error 9 and returns 0.
uint32_t array_index_check(uint32_t offset, uint32_t count);

// First steps of the translated routine: extended precision on first entry, the
// floating-point-exception handler, the check for a start by CHAIN. Program thread only.
void routine_entry();

// The per-line and per-statement test: one load of the flag, the call only when it is set.
inline void checkpoint_if_needed(int32_t line) {
    if (checkpoint_needed.load(std::memory_order_relaxed)) statement_checkpoint(line, 0, nullptr);
}
