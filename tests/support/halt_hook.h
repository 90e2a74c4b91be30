// The halt hook of tests: parking the program thread throws, so a test catches it and joins.
#pragma once

struct ProgramHalted {};
[[noreturn]] inline void throw_halted() { throw ProgramHalted{}; }
