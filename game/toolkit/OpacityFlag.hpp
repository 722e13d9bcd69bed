#pragma once
// Node opacity doubles as a state flag: a control takes touches only at exactly
// kUsableOpacity, and kMarkedOpacity, which the eye cannot tell from it, marks a step armed,
// busy or done.

#include <cstdint>

inline constexpr std::uint8_t kUsableOpacity = 255;
inline constexpr std::uint8_t kMarkedOpacity = 254;
