// The KELDORA executable: the runtime's host running the game's routine.
#include "host/host.h"
#include "program/keldora.h"

int main(int argc, char** argv) { return run_program(argc, argv, keldora_routine); }
