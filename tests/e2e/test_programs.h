// The executables that end-to-end tests start, in the build folder.
#pragma once

#include <string>

inline const std::string kKeldora = KELDORA_BINARY_DIR "/keldora";
// KELDORA whose TIMER starts at a fixed moment: every run picks the same number.
inline const std::string kKeldoraFixedTimer = KELDORA_BINARY_DIR "/tests/keldora_fixed_timer";
inline const std::string kErrorDemo = KELDORA_BINARY_DIR "/tests/error_demo";
inline const std::string kInputDemo = KELDORA_BINARY_DIR "/tests/input_demo";
inline const std::string kCrashDemo = KELDORA_BINARY_DIR "/tests/crash_demo";
inline const std::string kTextModesDemo = KELDORA_BINARY_DIR "/tests/text_modes_demo";
inline const std::string kFinalScreenDemo = KELDORA_BINARY_DIR "/tests/final_screen_demo";
