// Numbers from outside either fit their type exactly or are refused with the word and the
// range: nothing wraps, saturates or turns into infinity.
#include <gtest/gtest.h>

#include <cfloat>

#include "app/automation/Numbers.h"

namespace {

// Sends a table of words through the number readers and checks both outcomes with one test body.
// Each row picks its reader by kind, and the result is widened to double so that all readers can
// be compared the same way. A row without a fragment must be accepted with the given value; a row
// with one must be refused with a message holding that fragment and the quoted word.
enum class Kind { Int32, Uint64, Float, Seconds };

struct NumberCase {
  const char* name;
  Kind kind;
  const char* word;
  double value;          // when accepted
  const char* fragment;  // when refused: a part of the message
};

class ReadNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumber, FitsItsTypeOrSaysWhy) {
  const NumberCase& c = GetParam();
  std::string error;
  std::optional<double> got;
  switch (c.kind) {
    case Kind::Int32:
      if (auto v = app::ReadInt32(c.word, error)) got = *v;
      break;
    case Kind::Uint64:
      // 18446744073709551615 has no exact double: this cast and the table's literal both round to
      // 2^64, so they still compare equal.
      if (auto v = app::ReadUnsigned(c.word, error)) got = static_cast<double>(*v);
      break;
    case Kind::Float:
      if (auto v = app::ReadFloat(c.word, error)) got = *v;
      break;
    case Kind::Seconds:
      got = app::ReadReal(c.word, 0, app::kMaxSeconds, error);
      break;
  }
  // The null fragment marks acceptance, not the value: "1e-400" is accepted as 0, while refused
  // rows carry 0 as filler.
  if (!c.fragment) {
    ASSERT_TRUE(got.has_value()) << c.word << ": " << error;
    EXPECT_EQ(*got, c.value);
    return;
  }
  EXPECT_FALSE(got.has_value()) << c.word << " read as " << got.value_or(0);
  EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  EXPECT_NE(error.find(std::string("'") + c.word + "'"), std::string::npos)
      << "the message names the word: " << error;
}

// Rows sit on both sides of each limit. 4294967297 is 2^32 + 1, which would become 1 if cut to 32
// bits. The largest float is written with an f suffix because the value read is a float: the same
// digits as a double would differ from it after widening.
const NumberCase kNumbers[] = {
    {"IntLargest", Kind::Int32, "2147483647", 2147483647.0, nullptr},
    {"IntSmallest", Kind::Int32, "-2147483648", -2147483648.0, nullptr},
    {"IntOneTooLarge", Kind::Int32, "2147483648", 0, "out of range (-2147483648 to 2147483647)"},
    {"IntOneTooSmall", Kind::Int32, "-2147483649", 0, "out of range"},
    {"IntWrapsToOne", Kind::Int32, "4294967297", 0, "out of range"},
    {"IntBeyondInt64", Kind::Int32, "99999999999999999999999", 0, "out of range"},
    {"IntWithFraction", Kind::Int32, "3.0", 0, "not a whole number"},
    {"IntWithPlus", Kind::Int32, "+3", 0, "not a whole number"},
    {"IntTrailingText", Kind::Int32, "12ab", 0, "not a whole number"},
    {"IntOnlyMinus", Kind::Int32, "-", 0, "not a whole number"},
    {"UnsignedLargest", Kind::Uint64, "18446744073709551615", 18446744073709551615.0, nullptr},
    {"UnsignedOneTooLarge", Kind::Uint64, "18446744073709551616", 0,
     "out of range (0 to 18446744073709551615)"},
    {"UnsignedNegative", Kind::Uint64, "-1", 0, "out of range"},
    {"FloatLargest", Kind::Float, "3.4028234e38", 3.4028234e38f, nullptr},
    {"FloatBeyond", Kind::Float, "3.5e38", 0, "out of range (-3.4028235e+38 to 3.4028235e+38)"},
    {"FloatBeyondDouble", Kind::Float, "1e400", 0, "out of range"},
    {"FloatInfinity", Kind::Float, "inf", 0, "out of range"},
    {"FloatNan", Kind::Float, "nan", 0, "not a number"},
    {"FloatTinyIsZero", Kind::Float, "1e-400", 0, nullptr},
    {"FloatWord", Kind::Float, "lots", 0, "not a number"},
    {"SecondsLongest", Kind::Seconds, "35791394", 35791394, nullptr},
    {"SecondsBeyondTheClock", Kind::Seconds, "1e9", 0, "out of range (0 to 35791394.11666667)"},
    {"SecondsNegative", Kind::Seconds, "-0.5", 0, "out of range"},
};

INSTANTIATE_TEST_SUITE_P(Words, ReadNumber, ::testing::ValuesIn(kNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
