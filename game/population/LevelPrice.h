#pragma once
// The price of a purchase that grows with every one already made.
#include <algorithm>
#include <cstdint>
#include <limits>

// base + increment x bought, held at the int32 range instead of overflowing.
inline std::int32_t LevelPrice(std::int32_t base, std::int32_t increment, int bought) {
  const long long price = static_cast<long long>(base) + static_cast<long long>(increment) * bought;
  return static_cast<std::int32_t>(std::clamp<long long>(
      price, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
