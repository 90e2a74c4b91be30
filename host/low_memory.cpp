// The emulated real-mode address space.
#include "host/low_memory.h"

#include <cstring>

uint8_t low_memory[kLowMemorySize];

void low_memory_clear() { std::memset(low_memory, 0, sizeof low_memory); }
