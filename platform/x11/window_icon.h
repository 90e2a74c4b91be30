// The program's icon, in the layout of the window's _NET_WM_ICON property.
#pragma once

#include <cstddef>
#include <cstdint>

extern const uint32_t kWindowIconWords[];
extern const size_t kWindowIconWordCount;
