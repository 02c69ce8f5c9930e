#pragma once
// Checked conversion of JSON numbers into field types. A value outside the type's range is an
// error at the value's path; it never wraps or becomes infinite.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/FieldContext.h"

namespace engine {

using Json = nlohmann::json;

namespace detail {

template <class T>
std::string RangeText() {
  return std::to_string(std::numeric_limits<T>::lowest()) + " to " +
         std::to_string(std::numeric_limits<T>::max());
}

// Text that reads back as the same T (3.40282347e+38 for the largest float).
template <class T>
std::string FloatText(T v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*g", std::numeric_limits<T>::max_digits10,
                static_cast<double>(v));
  return text;
}

// The JSON integer `j` as a T, if it fits.
template <class T>
bool IntegerFits(const Json& j, T& out) {
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (!std::in_range<T>(u)) return false;
    out = static_cast<T>(u);
    return true;
  }
  if (j.is_number_integer()) {
    const auto i = j.get<std::int64_t>();
    if (!std::in_range<T>(i)) return false;
    out = static_cast<T>(i);
    return true;
  }
  return false;
}

// A whole number written too large for the 64-bit integers (99999999999999999999) arrives as a
// float; it is still an integer that does not fit, not a fraction.
inline bool IsWholeFloat(const Json& j) {
  if (!j.is_number_float()) return false;
  const double d = j.get<double>();
  return std::isfinite(d) && std::trunc(d) == d;
}

}  // namespace detail

// Integers of any width and signedness (not bool).
template <class T>
bool ReadInteger(const Json& j, T& v, FieldReadContext& ctx) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  if (detail::IntegerFits(j, v)) return true;
  if (j.is_number_integer() || detail::IsWholeFloat(j)) {
    ctx.Error("an integer from " + detail::RangeText<T>() + ", got " + j.dump());
    return false;
  }
  ctx.Error("an integer");
  return false;
}

// Floating-point fields take any JSON number whose magnitude the type can hold.
template <class T>
bool ReadFloat(const Json& j, T& v, FieldReadContext& ctx) {
  static_assert(std::is_floating_point_v<T>);
  if (!j.is_number()) return ctx.Error("a number"), false;
  if (!j.is_number_float()) {
    v = j.is_number_unsigned() ? static_cast<T>(j.get<std::uint64_t>())
                               : static_cast<T>(j.get<std::int64_t>());
    return true;
  }
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
    ctx.Error("a number from " + detail::FloatText(std::numeric_limits<T>::lowest()) + " to " +
              detail::FloatText(std::numeric_limits<T>::max()) + ", got " + j.dump());
    return false;
  }
  v = static_cast<T>(d);
  return true;
}

}  // namespace engine
