// The emulated real-mode address space and the fixed places the runtime uses in it.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t kLowMemorySize = 1114099;
inline constexpr uint32_t kBiosDataArea = 0x400;     // keyboard buffer, shift bytes, ticks
inline constexpr uint32_t kBiosTickCount = 0x46C;    // 24 bits of 18.2 Hz ticks since midnight
inline constexpr uint32_t kCmemStringArea = 0x500;   // 64 KiB conventional-memory string segment
inline constexpr uint32_t kGraphicsMemory = 0xA0000; // 320 x 200 x 8-bit pixels of mode 13
inline constexpr uint32_t kTextMemory = 0xB8000;     // 64 KiB of text pages

// Written by the program thread (and PEEK/POKE); the refresh thread writes the tick count and
// the window thread the keyboard bytes; the frame producer reads the text pages.
extern uint8_t low_memory[kLowMemorySize];

// Clears the whole block to zero. Start-up only (and tests).
void low_memory_clear();
