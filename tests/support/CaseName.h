#pragma once
// Names for the cases of parameterised tests, stable from run to run and readable in CTest:
// letters and digits stay, every other run of characters becomes one underscore.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine::testing {

// "Audio/Fly" -> "Audio_Fly", "" -> "empty".
inline std::string CaseName(std::string_view text) {
  std::string name;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  if (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "empty" : name;
}

// "elasticity", 0.5 -> "elasticity_0_5"; "x", -1 -> "x_minus_1".
inline std::string CaseName(std::string_view prefix, double value) {
  char number[32];
  std::snprintf(number, sizeof number, "%g", value < 0 ? -value : value);
  return CaseName(std::string(prefix) + (value < 0 ? " minus " : " ") + number);
}

// The name generator for case tables with a `name` field.
struct NameField {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param.name);
  }
};

// The name generator for cases that are words or short strings themselves.
struct ParamText {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param);
  }
};

// The name generator for cases that are numbers: `prefix` and the number.
struct NumberParam {
  const char* prefix;
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseName(prefix, static_cast<double>(info.param));
  }
};

}  // namespace engine::testing
