/*
 * Exercises glyph baking, text layout and UTF-8 decoding on the CPU alone; no test here asks for a
 * window or an OpenGL context. One atlas, loaded on first use, serves every layout test, which
 * hands it to the layout call with a string, a style and a rectangle and then inspects the quads,
 * line count and block size that come back. Coordinates run upwards, so text aligned to the top
 * has its spare height below it. The two parameterised suites take their cases from tables, and
 * each case's name field labels the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "GlTestWindow.h"
#include "engine/core/Log.h"
#include "frontend/text/TextLayout.h"
#include "tests/support/CaseName.h"

namespace frontend {
namespace {

using engine::TextAlignment;

// The static makes the first call load the file and every later call return the same atlas, so the
// references handed out stay valid throughout the tests.
const FontAtlas& Font() {
  static std::optional<FontAtlas> font =
      FontAtlas::Load(tests::SourcePath("assets/fonts/DejaVuSans-Bold.ttf"));
  return *font;
}

// Starts inside out, min at 1e9 and max at -1e9, so the first quad replaces both. With no quads it
// stays that way, which is why the alignment test asserts the quad count before using it.
struct Bounds {
  glm::vec2 min{1e9f}, max{-1e9f};
};
Bounds BoundsOf(const TextLayoutResult& r) {
  Bounds b;
  for (const GlyphQuad& q : r.quads)
    b.min = glm::min(b.min, q.min), b.max = glm::max(b.max, q.max);
  return b;
}

TEST(FontAtlasTest, BakesEveryCharacterTheFontHas) {
  const FontAtlas& font = Font();
  EXPECT_TRUE(font.Has('A'));
  EXPECT_TRUE(font.Has(U'€'));
  EXPECT_GT(font.Glyph('W').advance, font.Glyph('i').advance);
  EXPECT_EQ(font.Glyph(U'\u4E2D').advance, font.Glyph('?').advance) << "missing glyphs show '?'";
  EXPECT_EQ(font.size().x, 1024);
  // One element per pixel: the atlas holds a single channel, not RGBA.
  EXPECT_EQ(font.pixels().size(), static_cast<std::size_t>(font.size().x) * font.size().y);
}

// Both ways to fail, bytes that are no font and a path that does not exist, must give an empty
// result and an error naming the source. The capture is created first so that it sees both
// messages.
TEST(FontAtlasTest, NotAFontIsAnErrorNamingIt) {
  engine::LogCapture log;
  EXPECT_FALSE(FontAtlas::FromBytes({'n', 'o', 'p', 'e'}, "junk.ttf"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "junk.ttf"));
  EXPECT_FALSE(FontAtlas::Load("/nonexistent/font.ttf"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/nonexistent/font.ttf"));
}

struct AlignCase {
  const char* name;
  TextAlignment alignment;
  float x;  // expected fraction of the spare width left of the text (0 left, 1 right)
  float y;  // expected fraction of the spare height below the text
};

class TextAlignTest : public ::testing::TestWithParam<AlignCase> {};

// Horizontal placement is judged by the drawn glyph boxes, vertical placement by the block's
// reported size, since "Hello" has no descender and its ink does not reach the block's bottom. For
// y = 1 the block's bottom is expected at 200 + (300 - block height), for y = 0 at 200.
TEST_P(TextAlignTest, PlacesTheBlockInItsRectangle) {
  const AlignCase c = GetParam();
  engine::UIRect rect{{100, 200}, {600, 300}};
  TextLayoutResult r;
  LayoutText(Font(), "Hello", {40, c.alignment, true}, rect, r);
  ASSERT_EQ(r.quads.size(), 5u);
  Bounds b = BoundsOf(r);
  float spareX = rect.size.x - (b.max.x - b.min.x);
  float spareY = rect.size.y - r.size.y;
  // Glyphs carry small side bearings, so the measured share may be off by 3% of the spare width.
  EXPECT_NEAR((b.min.x - rect.min.x) / spareX, c.x, 0.03f);
  // The block (ascent to descent) sits where the alignment says; glyph boxes lie inside it.
  float blockBottom = rect.min.y + c.y * spareY;
  EXPECT_GE(b.min.y, blockBottom - 2.0f);
  EXPECT_LE(b.max.y, blockBottom + r.size.y + 2.0f);
}

INSTANTIATE_TEST_SUITE_P(NineWays, TextAlignTest,
                         ::testing::Values(AlignCase{"topLeft", TextAlignment::TopLeft, 0, 1},
                                           AlignCase{"top", TextAlignment::Top, 0.5f, 1},
                                           AlignCase{"topRight", TextAlignment::TopRight, 1, 1},
                                           AlignCase{"left", TextAlignment::Left, 0, 0.5f},
                                           AlignCase{"center", TextAlignment::Center, 0.5f, 0.5f},
                                           AlignCase{"right", TextAlignment::Right, 1, 0.5f},
                                           AlignCase{"bottomLeft", TextAlignment::BottomLeft, 0, 0},
                                           AlignCase{"bottom", TextAlignment::Bottom, 0.5f, 0},
                                           AlignCase{"bottomRight", TextAlignment::BottomRight, 1,
                                                     0}),
                         engine::testing::NameField());

TEST(TextWrapTest, BreaksBetweenWordsToFitTheWidth) {
  TextLayoutResult r;
  engine::UIRect narrow{{0, 0}, {220, 400}};
  LayoutText(Font(), "Fresh apple juice", {40, TextAlignment::TopLeft, true}, narrow, r);
  EXPECT_EQ(r.lines, 3);
  EXPECT_LE(r.size.x, narrow.size.x);
  // Three words of five letters give 15 quads; the two spaces add none.
  EXPECT_EQ(r.quads.size(), 15u) << "spaces draw nothing";

  // The same result object is passed again, so this also checks that a layout replaces the
  // previous lines instead of adding to them.
  LayoutText(Font(), "Fresh apple juice", {40, TextAlignment::TopLeft, false}, narrow, r);
  EXPECT_EQ(r.lines, 1) << "no wrapping: one overflowing line";
  // A newline in the text breaks the line even with wrapping switched off.
  LayoutText(Font(), "Two\nlines", {40, TextAlignment::TopLeft, false}, narrow, r);
  EXPECT_EQ(r.lines, 2);
}

// The long word does not fit in 50 units, yet the only break is at the space: one overflowing
// line, then "ok".
TEST(TextWrapTest, AWordWiderThanTheLineStaysWhole) {
  TextLayoutResult r;
  LayoutText(Font(), "Supercalifragilistic ok", {40, TextAlignment::Left, true},
             {{0, 0}, {50, 100}}, r);
  EXPECT_EQ(r.lines, 2);
}

// The rectangle is wide enough that neither size wraps, so the widths compare directly: 60 / 20 =
// 3.
TEST(TextWrapTest, SizeScalesTheLayout) {
  TextLayoutResult small, big;
  engine::UIRect rect{{0, 0}, {2000, 500}};
  LayoutText(Font(), "Cash", {20, TextAlignment::Left, true}, rect, small);
  LayoutText(Font(), "Cash", {60, TextAlignment::Left, true}, rect, big);
  EXPECT_NEAR(big.size.x / small.size.x, 3.0f, 0.01f);
}

struct Utf8Case {
  const char* name;
  const char* bytes;
  std::u32string expected;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, Decodes) {
  EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().expected);
}

// Malformed input costs one U+FFFD per bad byte here, and decoding goes on after it. In E2 28 A1
// the lead byte wants a continuation but meets 28, so E2 becomes U+FFFD, 28 is read afresh as "(",
// and A1, a continuation with no lead, becomes the second U+FFFD. Some literals are split in two
// because a hex escape takes in every hex digit that follows: "\xAC5" would be read as one escape.
INSTANTIATE_TEST_SUITE_P(Sequences, Utf8Test,
                         ::testing::Values(Utf8Case{"ascii", "abc", U"abc"},
                                           Utf8Case{"twoByte", "\xC3\xA9t\xC3\xA9",
                                                    U"\u00E9t\u00E9"},
                                           Utf8Case{"threeByte",
                                                    "\xE2\x82\xAC"
                                                    "5",
                                                    U"\u20AC5"},
                                           Utf8Case{"fourByte", "\xF0\x9F\x8D\x8E", U"\U0001F34E"},
                                           Utf8Case{"notALeadByte",
                                                    "a\xFF"
                                                    "b",
                                                    U"a\uFFFDb"},  // not a lead byte
                                           Utf8Case{"cutShort", "\xC3", U"\uFFFD"},  // cut short
                                           Utf8Case{"badContinuation", "\xE2\x28\xA1",
                                                    U"\uFFFD(\uFFFD"}),  // bad continuation
                         engine::testing::NameField());

}  // namespace
}  // namespace frontend
