// Numbers read by the field codecs: every numeric field type takes the whole of its range and
// refuses, at the value's path, anything outside it instead of wrapping or becoming infinite.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/StructCodec.h"

using namespace engine;

namespace {

// Named gets its range from the EnumNames specialization below. Small has none, so its range is
// that of std::uint8_t: 255 is read and written back as a number although no enumerator has that
// value.
enum class Named { A, B, C };
enum class Small : std::uint8_t { Zero };

// The names given in Visit are what a failing member adds to the path, so an error in level is
// expected at ".level".
struct Record {
  int level = 0;
  float price = 0;
  template <class V>
  void Visit(V&& v) {
    v("level", level);
    v("price", price);
  }
};

}  // namespace

// Must stand before kNumbers, where ReadBack<Named> first instantiates the codec. The order of
// kNames has to match the enumerators, because the number 2 is expected back as "C", and count 3
// gives the range 0 to 2.
template <>
struct engine::EnumNames<Named> {
  static constexpr const char* kNames[] = {"A", "B", "C"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 3;
};

namespace {

// Collects the first error and the path it was reported at.
class RecordingContext : public FieldReadContext {
 public:
  std::string error;
  std::string errorPath;
  // Counts later errors too, although their text is dropped, so a successful read can be checked
  // for having reported none.
  int errors = 0;

  SceneObject* ResolveObject(std::string_view) override { return nullptr; }
  void Error(std::string_view expected) override {
    // The path has to be joined here, at the first error, because PopPath may have emptied it by
    // the time the test looks. Segments are joined without a separator, so they bring their own
    // dot or brackets, as in ".level" or "[1]".
    if (errors++ > 0) return;
    error = std::string(expected);
    for (const auto& s : path_) {
      errorPath += s;
    }
  }
  // Stores a copy of the segment, so the caller's text need not outlive the call.
  void PushPath(std::string_view segment) override { path_.emplace_back(segment); }
  void PopPath() override { path_.pop_back(); }

 private:
  std::vector<std::string> path_;
};

// Reads `j` as a T and writes the result back as JSON text; empty when the read fails.
template <class T>
std::string ReadBack(const Json& j, RecordingContext& ctx) {
  T v{};
  // An empty string can't be mistaken for a value: JSON text has at least one character, and even
  // an empty string is written as two quotes.
  if (!FieldCodec<T>::Read(j, v, ctx)) return "";
  return FieldCodec<T>::Write(v).dump();
}

struct NumberCase {
  const char* name;
  const char* json;
  // A pointer to one ReadBack instantiation, which lets a single table cover different field
  // types.
  std::string (*read)(const Json&, RecordingContext&);
  // Being null or not decides which half of the test runs; error is left null in the rows that
  // succeed and is not read there.
  const char* written;  // the value read, written back; null when the read must fail
  const char* error;    // for failures: a fragment of the expectation
  const char* path;     // for failures: where the error is reported
};

// Most limits come in pairs, the last value taken and the first refused. 4294967296 is 2^32, which
// cut to 32 bits would pass as 0 or as the first enumerator. Floats are written back as doubles,
// so rounding shows: 3.4e38 becomes 3.3999999521443642e+38, and 2^64 - 1 becomes 2^64, about
// 1.8446744073709552e+19.
const NumberCase kNumbers[] = {
    {"int_max", "2147483647", ReadBack<int>, "2147483647", nullptr, ""},
    {"int_min", "-2147483648", ReadBack<int>, "-2147483648", nullptr, ""},
    {"int_above_max", "2147483648", ReadBack<int>, nullptr,
     "an integer from -2147483648 to 2147483647, got 2147483648", ""},
    {"int_below_min", "-2147483649", ReadBack<int>, nullptr, "got -2147483649", ""},
    {"int_wraps_to_zero", "4294967296", ReadBack<int>, nullptr, "got 4294967296", ""},
    {"int_uint64_max", "18446744073709551615", ReadBack<int>, nullptr, "an integer from", ""},
    {"int_beyond_uint64", "99999999999999999999", ReadBack<int>, nullptr, "an integer from", ""},
    {"int_fraction", "1.5", ReadBack<int>, nullptr, "an integer", ""},
    {"unsigned_max", "4294967295", ReadBack<unsigned>, "4294967295", nullptr, ""},
    {"unsigned_above_max", "4294967296", ReadBack<unsigned>, nullptr,
     "an integer from 0 to 4294967295", ""},
    {"unsigned_negative", "-1", ReadBack<unsigned>, nullptr, "got -1", ""},
    {"byte_above_max", "256", ReadBack<std::uint8_t>, nullptr, "from 0 to 255", ""},
    {"int64_min", "-9223372036854775808", ReadBack<std::int64_t>, "-9223372036854775808", nullptr,
     ""},
    {"int64_above_max", "9223372036854775808", ReadBack<std::int64_t>, nullptr,
     "got 9223372036854775808", ""},
    {"uint64_max", "18446744073709551615", ReadBack<std::uint64_t>, "18446744073709551615", nullptr,
     ""},
    {"float_near_max", "3.4e38", ReadBack<float>, "3.3999999521443642e+38", nullptr, ""},
    {"float_above_max", "1e39", ReadBack<float>, nullptr, "a number from", ""},
    {"float_below_lowest", "-1e39", ReadBack<float>, nullptr, "got -1e+39", ""},
    {"float_from_large_integer", "18446744073709551615", ReadBack<float>, "1.8446744073709552e+19",
     nullptr, ""},
    {"float_not_a_number", "\"1\"", ReadBack<float>, nullptr, "a number", ""},
    {"double_large", "1e300", ReadBack<double>, "1e+300", nullptr, ""},
    {"enum_by_name", "\"C\"", ReadBack<Named>, "\"C\"", nullptr, ""},
    {"enum_last_number", "2", ReadBack<Named>, "\"C\"", nullptr, ""},
    {"enum_past_names", "3", ReadBack<Named>, nullptr, "an enum value from 0 to 2 or a name, got 3",
     ""},
    {"enum_negative", "-1", ReadBack<Named>, nullptr, "got -1", ""},
    {"enum_wraps_to_first", "4294967296", ReadBack<Named>, nullptr, "got 4294967296", ""},
    {"enum_fraction", "1.5", ReadBack<Named>, nullptr, "an enum value", ""},
    {"enum_unnamed_max", "255", ReadBack<Small>, "255", nullptr, ""},
    {"enum_unnamed_above_underlying", "256", ReadBack<Small>, nullptr,
     "an enum value from 0 to 255, got 256", ""},
    {"vector_component", "[1, 2, 3]", ReadBack<glm::vec3>, "[1.0,2.0,3.0]", nullptr, ""},
    {"vector_component_above_float", "[0, 1e39, 0]", ReadBack<glm::vec3>, nullptr, "a number from",
     "[1]"},
    {"vector4_component_above_float", "[0, 0, 0, -1e39]", ReadBack<glm::vec4>, nullptr,
     "a number from", "[3]"},
    {"rotation_component_above_float", "[0, 0, 1e39]", ReadBack<glm::quat>, nullptr,
     "a number from", "[2]"},
    {"int_list_element", "[1, 2147483648]", ReadBack<std::vector<int>>, nullptr, "an integer from",
     "[1]"},
    {"float_list_element", "[1e39]", ReadBack<std::vector<float>>, nullptr, "a number from", "[0]"},
    {"enum_list_element", "[0, 7]", ReadBack<std::vector<Named>>, nullptr, "got 7", "[1]"},
    {"record_int_member", R"({"level": 2147483648})", ReadBack<Record>, nullptr, "an integer from",
     ".level"},
    {"record_float_member", R"({"price": 1e39})", ReadBack<Record>, nullptr, "a number from",
     ".price"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NumberCase; without it a failing case would be shown as raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.name << " " << c.json;
}

class FieldNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FieldNumbers, TakeTheWholeRangeAndRefuseWhatIsOutsideIt) {
  const NumberCase& c = GetParam();
  RecordingContext ctx;
  const std::string written = c.read(Json::parse(c.json), ctx);
  if (c.written) {
    EXPECT_EQ(written, c.written) << ctx.error;
    EXPECT_EQ(ctx.errors, 0) << ctx.error;
    return;
  }
  EXPECT_EQ(written, "") << "accepted out-of-range " << c.json;
  // Looks for a fragment, so a row can check just the part of the message that matters to it.
  EXPECT_NE(ctx.error.find(c.error), std::string::npos) << ctx.error;
  EXPECT_EQ(ctx.errorPath, c.path) << ctx.error;
}

// The name becomes part of the test's name, so each row needs a different one made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Codecs, FieldNumbers, ::testing::ValuesIn(kNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldNumbers, FailedVectorReadLeavesTheFieldAsItWas) {
  RecordingContext ctx;
  glm::vec3 v(7, 8, 9);
  // 1 and 2 are in range and the failure comes at the third component, so a codec that stored
  // components as it read them would leave (1, 2, 9).
  EXPECT_FALSE(FieldCodec<glm::vec3>::Read(Json::parse("[1, 2, 1e39]"), v, ctx));
  EXPECT_EQ(v, glm::vec3(7, 8, 9));
}

}  // namespace
