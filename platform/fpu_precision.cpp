// The x87 control word: 64-bit mantissas and round to nearest (ties to even) for long double.
#include "platform/platform.h"

void set_extended_precision() {
#if defined(__i386__) || defined(__x86_64__)
    // Precision control (bits 8-9) 11 = 64 bits; rounding control (bits 10-11) 00 = nearest.
    // Windows starts a process and each new thread at 53 bits.
    unsigned short control = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    control = static_cast<unsigned short>((control & ~0x0F00u) | 0x0300u);
    __asm__ __volatile__("fldcw %0" : : "m"(control));
#endif
}
