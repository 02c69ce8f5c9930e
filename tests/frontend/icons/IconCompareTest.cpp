// Comparing a fresh icon with a committed one: what a rasteriser change moves (an edge pixel)
// passes, what a model change moves (colour, outline) does not.
#include <gtest/gtest.h>

#include <functional>

#include "frontend/icons/IconCompare.h"

namespace frontend {
namespace {

// A 64 x 64 icon: an opaque disc of radius 24 in `colour`.
RgbaImage Disc(glm::u8vec3 colour, float radius = 24.0f) {
  RgbaImage icon = RgbaImage::Blank(64, 64);
  // The centre lies at 31.5, halfway between pixels 31 and 32, which keeps the disc symmetrical in
  // an even-sized icon. With radius 24, row 31 is filled from x = 8 to x = 55, since 23.5 is
  // inside and 24.5 is not.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (glm::length(glm::vec2(x - 31.5f, y - 31.5f)) < radius) icon.Set(x, y, {colour, 255});
  return icon;
}

// The fresh icon is held as a function, so it is drawn when its test runs and not while the cases
// are being registered.
struct CompareCase {
  const char* name;
  std::function<RgbaImage()> fresh;
  bool matches;
};

class IconCompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(IconCompareTest, MatchesOnlyWhatDriversChange) {
  RgbaImage committed = Disc({220, 30, 25});
  IconDifference d = CompareIcons(committed, GetParam().fresh());
  EXPECT_EQ(IconsMatch(d), GetParam().matches)
      << "mean " << d.meanDifference << ", overlap " << d.coverageOverlap;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, IconCompareTest,
    ::testing::Values(CompareCase{"Same",
                                  [] {
                                    return Disc({220, 30, 25});
                                  },
                                  true},
                      CompareCase{"EdgePixelsMoved",
                                  [] {
                                    RgbaImage icon = Disc({220, 30, 25});
                                    // Column 7 lies just outside the disc, whose leftmost pixel is
                                    // at x = 8. Rows 20 to 43 add 24 opaque pixels to roughly
                                    // 1810, a little over one percent, which the limits must let
                                    // through.
                                    for (int y = 20; y < 44; ++y)
                                      icon.Set(7, y, {220, 30, 25, 255});
                                    return icon;
                                  },
                                  true},
                      CompareCase{"ShadingRoundedDifferently",
                                  [] {
                                    // The channels move by 2, 1 and 1 while the outline stays
                                    // identical.
                                    return Disc({222, 31, 24});
                                  },
                                  true},
                      CompareCase{"OtherColour",
                                  [] {
                                    return Disc({40, 170, 50});
                                  },
                                  false},
                      CompareCase{"SlightlyOtherColour",
                                  [] {
                                    // Only red changes, from 220 to 190, and the outline is
                                    // identical, so the colour difference alone has to reject this
                                    // one.
                                    return Disc({190, 30, 25});
                                  },
                                  false},
                      CompareCase{"Larger",
                                  [] {
                                    // The colour is the same here, so the outline must give it
                                    // away: the old disc covers only about 79 percent of the new
                                    // one, (24 / 27) squared.
                                    return Disc({220, 30, 25}, 27.0f);
                                  },
                                  false},
                      CompareCase{"OtherSize", [] { return RgbaImage::Blank(32, 32); }, false},
                      CompareCase{"Nothing", [] { return RgbaImage(); }, false}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return info.param.name; });

}  // namespace
}  // namespace frontend
