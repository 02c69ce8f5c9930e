/*
 * Turns words into numbers with strict syntax and a range check. Each reader must consume the
 * whole word, and it tells a word that is no number from a number that does not fit, naming the
 * allowed range for the latter. On failure it fills the error and returns nothing; on success it
 * leaves the error alone.
 */
#include "app/automation/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {

std::string Quoted(std::string_view word) {
  return "'" + std::string(word) + "'";
}

// The shortest text that reads back as `v` (as a float when it is one, 3.4028235e+38 rather
// than 3.4028234663852886e+38).
std::string Shortest(double v) {
  char text[32];
  // Converting a double beyond the float range is undefined, so the range is tested before the
  // cast.
  const bool fits = std::abs(v) <= std::numeric_limits<float>::max();
  const float f = fits ? static_cast<float>(v) : 0.0f;
  auto [end, ec] = fits && static_cast<double>(f) == v ? std::to_chars(text, text + sizeof text, f)
                                                       : std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

template <class T>
std::string OutOfRange(std::string_view word, T min, T max) {
  // std::to_string would print a floating-point limit with six fixed decimals, so those go through
  // Shortest.
  if constexpr (std::is_floating_point_v<T>) {
    return Quoted(word) + " is out of range (" + Shortest(min) + " to " + Shortest(max) + ")";
  } else {
    return Quoted(word) + " is out of range (" + std::to_string(min) + " to " +
           std::to_string(max) + ")";
  }
}

// Optional '-' then one or more digits: the only spelling of a whole number we take.
bool IsWholeSyntax(std::string_view word) {
  std::size_t i = !word.empty() && word.front() == '-' ? 1 : 0;
  // Catches both an empty word and a lone "-".
  if (i == word.size()) return false;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
  }
  return true;
}

}  // namespace

std::optional<std::int64_t> ReadWhole(std::string_view word, std::int64_t min, std::int64_t max,
                                      std::string& error) {
  if (!IsWholeSyntax(word)) {
    error = Quoted(word) + " is not a whole number";
    return std::nullopt;
  }
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // The syntax is already known to be good, so an error code here means 64-bit overflow.
  // "3000000000" parses but exceeds the int32 maximum, and both cases give the range message.
  if (ec != std::errc() || end != word.data() + word.size() || v < min || v > max) {
    error = OutOfRange(word, min, max);
    return std::nullopt;
  }
  return v;
}

std::optional<std::uint64_t> ReadUnsigned(std::string_view word, std::string& error,
                                          std::uint64_t max) {
  if (!IsWholeSyntax(word)) {
    error = Quoted(word) + " is not a whole number";
    return std::nullopt;
  }
  // from_chars takes no minus sign for unsigned types, so it is cut off first. "-0" then reads as
  // 0, while "-5" is reported as out of range.
  const bool negative = word.front() == '-';
  std::string_view digits = negative ? word.substr(1) : word;
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec != std::errc() || end != digits.data() + digits.size() || (negative && v != 0) ||
      v > max) {
    // The type is spelled out because the literal 0 would otherwise deduce as int and clash with
    // max.
    error = OutOfRange<std::uint64_t>(word, 0, max);
    return std::nullopt;
  }
  return v;
}

std::optional<double> ReadReal(std::string_view word, double min, double max, std::string& error) {
  double v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (word.empty() || end != word.data() + word.size() ||
      (ec != std::errc() && ec != std::errc::result_out_of_range)) {
    error = Quoted(word) + " is not a number";
    return std::nullopt;
  }
  if (ec == std::errc::result_out_of_range) {
    // Too small to hold is zero (or a subnormal); only too large is out of range.
    const std::string text(word);
    // from_chars reports overflow and underflow with the same code; strtod tells them apart.
    // "1e-400" comes back as about 0 and goes on to the range check, "1e999" as infinity, which is
    // refused below.
    v = std::strtod(text.c_str(), nullptr);
  }
  // from_chars accepts "nan", and every comparison with it is false, so it would slip through the
  // range check.
  if (std::isnan(v)) {
    error = Quoted(word) + " is not a number";
    return std::nullopt;
  }
  if (!std::isfinite(v) || v < min || v > max) {
    error = OutOfRange(word, min, max);
    return std::nullopt;
  }
  return v;
}

}  // namespace app
