/*
 * Checks curve evaluation against hand-worked numbers, then the JSON form of curves in both
 * directions. The first table feeds keys and a time to Evaluate, covering clamping, segment
 * choice, stepped tangents and degenerate key lists. The JSON tables go through FieldReader: valid
 * forms are compared with a curve built in code, and bad ones must give one message and leave the
 * target untouched. The final test closes the loop by writing a curve and reading it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/Curve.h"
#include "tests/engine/anim/FieldReader.h"
#include "tests/support/CaseName.h"

using engine::Curve;
using engine::Keyframe;

namespace {

struct CurveCase {
  const char* name;
  Curve curve;
  float time;
  float expected;
};

// Expected values worked out by hand from the Hermite basis
// h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2 (tangents scaled
// by the segment length).
const CurveCase kCurveCases[] = {
    {"linear quarter", Curve::Linear(), 0.25f, 0.25f},
    {"linear before range is clamped", Curve::Linear(), -1.0f, 0.0f},
    {"linear after range is clamped", Curve::Linear(), 2.0f, 1.0f},
    {"linear over another range", Curve::Linear(2, 10, 4, 20), 3.0f, 15.0f},
    {"easeInOut middle", Curve::EaseInOut(), 0.5f, 0.5f},
    {"easeInOut quarter is h01(0.25)", Curve::EaseInOut(), 0.25f, 0.15625f},
    {"constant", Curve::Constant(), 0.7f, 1.0f},
    {"steep start: 0.125*2 + 0.5*1", Curve({{0, 0, 0, 2}, {1, 1, 0, 0}}), 0.5f, 0.75f},
    {"tangents scale with span", Curve({{0, 0, 0, 1}, {2, 0, 0, 0}}), 1.0f, 0.25f},
    {"picks the right segment", Curve({{0, 0, 0, 0}, {1, 2, 0, 0}, {2, 0, 0, 0}}), 1.5f, 1.0f},
    {"exactly on a middle key", Curve({{0, 0, 0, 0}, {1, 2, 0, 0}, {2, 0, 0, 0}}), 1.0f, 2.0f},
    {"infinite tangent holds the value",
     Curve({{0, 3, 0, std::numeric_limits<float>::infinity()}, {1, 7, 0, 0}}), 0.9f, 3.0f},
    {"single key is flat", Curve({{0.5f, 4, 1, 1}}), 0.0f, 4.0f},
    {"no keys reads zero", Curve(), 0.5f, 0.0f},
    {"keys given out of order are sorted", Curve({{1, 1, 1, 1}, {0, 0, 1, 1}}), 0.25f, 0.25f},
};

class CurveValues : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveValues, MatchHandComputed) {
  const CurveCase& c = GetParam();
  EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-6f) << c.name;
}

// GoogleTest needs the generated names to be unique within a suite, so two rows must not share a
// name.
INSTANTIATE_TEST_SUITE_P(Table, CurveValues, ::testing::ValuesIn(kCurveCases),
                         engine::testing::NameField());

TEST(Curve, AddKeyKeepsTimeOrder) {
  Curve c = Curve::Linear();
  c.AddKey({0.5f, 5, 0, 0});
  ASSERT_EQ(c.length(), 3);
  // The new key was added last but has to sit between the keys at 0 and 1, since its time is 0.5.
  EXPECT_EQ(c.keys()[1].time, 0.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5.0f);
}

// ---- scene form ------------------------------------------------------------------------------

struct JsonCase {
  const char* name;
  const char* json;
  Curve expected;
};

class CurveJson : public ::testing::TestWithParam<JsonCase> {};

// Tangents left out of the JSON count as zero. That is why plain [time, value] pairs equal
// EaseInOut, which is flat at both ends, while Linear needs an out tangent of 1 on its first key
// and an in tangent of 1 on its second.
TEST_P(CurveJson, ReadsEveryForm) {
  anim_test::FieldReader reader;
  Curve c;
  ASSERT_TRUE(reader.Read(GetParam().json, c)) << GetParam().json;
  EXPECT_EQ(c, GetParam().expected) << GetParam().json;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CurveJson,
    ::testing::Values(JsonCase{"linearPreset", R"("linear")", Curve::Linear()},
                      JsonCase{"easeInOutPreset", R"("easeInOut")", Curve::EaseInOut()},
                      JsonCase{"constantPreset", R"("constant")", Curve::Constant()},
                      JsonCase{"numberIsAConstant", R"(0.5)", Curve::Constant(0, 1, 0.5f)},
                      JsonCase{"valuePairs", R"([[0, 0], [1, 1]])", Curve::EaseInOut()},
                      JsonCase{"fourNumberKeys", R"([[0, 0, 0, 1], [1, 1, 1, 0]])",
                               Curve::Linear()},
                      JsonCase{"keyObjects", R"([{"time": 0, "value": 0, "outTangent": 1},
                                   {"time": 1, "value": 1, "inTangent": 1}])",
                               Curve::Linear()}),
    engine::testing::NameField());

struct BadCase {
  const char* name;
  const char* json;
  const char* error;  // start of the single message: path and what was expected
};

class CurveJsonErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(CurveJsonErrors, SayWhatAndWhere) {
  anim_test::FieldReader reader;
  // Starts from a known curve so that a partial write would show. Some rows, such as keyTooShort,
  // hold a valid first key before the bad one, and even that key must not reach the field.
  Curve c = Curve::Linear();
  EXPECT_FALSE(reader.Read(GetParam().json, c));
  ASSERT_EQ(reader.errors.size(), 1u) << GetParam().json;
  // A prefix match. The path comes before the colon, so an error about the whole value starts with
  // a bare ": " and one about the second key with "[1]: ".
  EXPECT_EQ(reader.errors[0].rfind(GetParam().error, 0), 0u) << reader.errors[0];
  EXPECT_EQ(c, Curve::Linear()) << "a failed read leaves the field as it was";
}

// Keys out of order are an error in JSON, although the Curve constructor sorts the keys it is
// given.
INSTANTIATE_TEST_SUITE_P(
    Table, CurveJsonErrors,
    ::testing::Values(
        BadCase{"unknownPreset", R"("bouncy")", ": a curve"},
        BadCase{"boolean", R"(true)", ": a curve"},
        BadCase{"emptyList", R"([])", ": a list of at least one key"},
        BadCase{"keyTooShort", R"([[0, 0], [1]])", "[1]: a key [time, value]"},
        BadCase{"keyNeitherArrayNorObject", R"([[0, 0], "x"])", "[1]: a key (array or object)"},
        BadCase{"keysOutOfOrder", R"([[1, 0], [0, 1]])", "[1]: keys in ascending time order"},
        BadCase{"keyObjectWithoutValue", R"([{"time": 0}])", "[0]: a key object with"},
        BadCase{"unknownKeyField", R"([{"time": 0, "value": 1, "slope": 2}])",
                "[0].slope: no such"},
        BadCase{"valueNotANumber", R"([{"time": 0, "value": "1"}])", "[0].value: a finite number"}),
    engine::testing::NameField());

TEST(CurveJson, WritesPresetsByNameAndOthersAsKeys) {
  using Codec = engine::FieldCodec<Curve>;
  EXPECT_EQ(Codec::Write(Curve::Linear()), engine::Json("linear"));
  // The tangents differ from each other and from zero where the keys meet (out 2, in 4), so
  // swapping in and out or dropping one would break the comparison.
  Curve custom({{0, 1, 0, 2}, {1, 3, 4, 0}});
  engine::Json written = Codec::Write(custom);
  EXPECT_EQ(written, engine::Json::parse("[[0, 1, 0, 2], [1, 3, 4, 0]]"));
  anim_test::FieldReader reader;
  Curve back;
  ASSERT_TRUE(reader.Read(written.dump(), back));
  EXPECT_EQ(back, custom);
}

}  // namespace
