// The BASIC error numbers the console raises.
#pragma once

#include <cstdint>

inline constexpr int32_t kIllegalFunctionCall = 5;
inline constexpr int32_t kOutOfMemory = 7;  // also what TAB and SPC raise beyond 16 bits
inline constexpr int32_t kInvalidHandle = 258;
// A screen whose pages cannot be made leaves nothing to print on: the critical out-of-memory
// error of an image table that cannot grow.
inline constexpr int32_t kScreenOutOfMemory = 502;
// The image table's stack of released slots cannot grow.
inline constexpr int32_t kSlotStackFull = 503;
