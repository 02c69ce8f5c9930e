#pragma once
// Numbers read from outside (script words, command-line values), checked against the range of
// the type they become. A word that does not fit gets a message naming it and the range.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// A whole number in [min, max]: an optional '-' and decimal digits, nothing else.
std::optional<std::int64_t> ReadWhole(std::string_view word, std::int64_t min, std::int64_t max,
                                      std::string& error);
std::optional<std::uint64_t> ReadUnsigned(std::string_view word, std::string& error,
                                          std::uint64_t max = UINT64_MAX);
// A finite decimal number in [min, max].
std::optional<double> ReadReal(std::string_view word, double min, double max, std::string& error);

inline std::optional<std::int32_t> ReadInt32(std::string_view word, std::string& error) {
  auto v = ReadWhole(word, INT32_MIN, INT32_MAX, error);
  return v ? std::optional<std::int32_t>(static_cast<std::int32_t>(*v)) : std::nullopt;
}
inline std::optional<float> ReadFloat(std::string_view word, std::string& error) {
  constexpr double kMax = std::numeric_limits<float>::max();
  auto v = ReadReal(word, -kMax, kMax, error);
  return v ? std::optional<float>(static_cast<float>(*v)) : std::nullopt;
}

// The longest run a command may ask for: as many frames as an int holds, and as many seconds
// as those frames last at the fixed step. Longer spans would also outgrow the game clock's
// precision (double seconds stop advancing by 1/60 long before they overflow).
inline constexpr std::int64_t kMaxFrames = INT32_MAX;
inline constexpr double kMaxSeconds = static_cast<double>(kMaxFrames) / 60.0;

}  // namespace app
