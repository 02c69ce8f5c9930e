#pragma once
// Keeps fuzzed automation scripts short in game time: `step N` and `wait S` are valid for any
// size and take as long as they say, so those that would overrun what is left are skipped.
#include <charconv>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Time.h"

namespace fuzzing {

// Whether `line` fits in `secondsLeft` of game time. Words are split as the automation splits
// them; lines it refuses (bad numbers, NaN, other commands) always fit.
inline bool FitsTimeBudget(std::string_view line, double secondsLeft) {
  std::istringstream words{std::string(line)};
  std::string command, arg, extra;
  words >> command >> arg >> extra;
  const bool step = command == "step";
  if ((!step && command != "wait") || arg.empty() || !extra.empty()) return true;
  double amount = 0;
  auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), amount);
  if (ec == std::errc::result_out_of_range) return false;
  if (ec != std::errc() || end != arg.data() + arg.size()) return true;
  return !((step ? amount * engine::Time::kDefaultStep : amount) > secondsLeft);
}

}  // namespace fuzzing
