// ON ERROR GOTO and RESUME: a pending error goes to the program's handler instead of the error
// dialog while a handler is set and not already running. Program thread only.
#pragma once

#include <cstdint>

extern int32_t error_handler_set;  // ON ERROR GOTO line (1) or ON ERROR GOTO 0 (0)
extern int32_t error_number;       // ERR
extern int32_t error_basic_line;   // ERL

// The statement checkpoint of a program with ON ERROR: true when the pending error was taken
// by the handler (the caller jumps to it); otherwise it runs the usual checkpoint.
bool error_trap_checkpoint(int32_t line, int32_t basic_line, int32_t statement);
// RESUME: the statement that failed (RESUME NEXT adds one); 0 with error 20 outside a handler.
int32_t error_resume();
// ON ERROR GOTO 0 inside the handler shows the error that is being handled.
void error_handler_off(int32_t line);
void error_trap_reset();
