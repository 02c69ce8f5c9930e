/*
 * Checks how a sprite name turns into something drawable. Names alone choose a procedural shape, a
 * filter decides which names may become file paths, and the catalogue joins both: it prefers a
 * picture in its folder and falls back to the shape when there is none or the name is refused.
 */
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/RgbImage.h"
#include "frontend/ui/SpriteCatalog.h"
#include "tests/support/CaseName.h"

namespace frontend {
namespace {

struct LookCase {
  const char* name;
  UiShape shape;
};

class ProceduralLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(ProceduralLookTest, NameChoosesTheShape) {
  EXPECT_EQ(ProceduralLook(GetParam().name).shape, GetParam().shape);
}

// Fragments inside longer names decide the shape, as in \"JoystickKnob\" or \"OnStar\", and
// \"coin\" shows that lower case works as well.
INSTANTIATE_TEST_SUITE_P(
    Names, ProceduralLookTest,
    ::testing::Values(LookCase{"", UiShape::Rect}, LookCase{"WhiteSquare", UiShape::Rect},
                      LookCase{"JoystickKnob", UiShape::Circle}, LookCase{"coin", UiShape::Circle},
                      LookCase{"UnlockRing", UiShape::Ring}, LookCase{"OnStar", UiShape::Star},
                      LookCase{"TutorialArrow", UiShape::Arrow},
                      LookCase{"ButtonGreen", UiShape::RoundedRect}),
    engine::testing::NameField());

// The label exists because GoogleTest allows only letters, digits and underscores in test names,
// which most of these paths break.
struct NameCase {
  const char* label;
  const char* name;
  bool safe;
};

class SafeSpriteNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeSpriteNameTest, OnlyPlainRelativeNamesBecomePaths) {
  EXPECT_EQ(SafeSpriteName(GetParam().name), GetParam().safe) << GetParam().name;
}

// Dots are refused as a whole path part, not as characters: \"ui/../../x\" fails while
// \"dots..inside\" passes.
INSTANTIATE_TEST_SUITE_P(Names, SafeSpriteNameTest,
                         ::testing::Values(NameCase{"plain", "Cash", true},
                                           NameCase{"foldersAndSpaces", "UI/Buttons/Play 2", true},
                                           NameCase{"parent", "..", false},
                                           NameCase{"climbsOut", "../../etc/passwd", false},
                                           NameCase{"climbsOutFromInside", "ui/../../x", false},
                                           NameCase{"absolute", "/etc/passwd", false},
                                           NameCase{"backslash", "a\\b", false},
                                           NameCase{"semicolon", "name;rm", false},
                                           NameCase{"empty", "", false},
                                           NameCase{"dotsInsideAWord", "dots..inside", true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(SpriteCatalogTest, APictureInTheFolderWinsOverTheShape) {
  engine::testing::TempFolder temp;
  auto folder = temp / "sprites";
  std::filesystem::create_directories(folder / "ui");
  // The picture is 4 x 2, not square, so swapped width and height would show up below.
  ASSERT_TRUE(
      engine::WritePng(engine::RgbImage::Filled(4, 2, {1, 0, 0}), folder / "ui" / "Coin.png"));
  SpriteCatalog catalog(folder);
  const SpriteLook& coin = catalog.Look("ui/Coin");
  // An assertion, since the image index used next only has meaning for a sprite look.
  ASSERT_EQ(coin.shape, UiShape::Sprite);
  EXPECT_EQ(catalog.images().at(static_cast<std::size_t>(coin.image)).size, glm::ivec2(4, 2));
  // The first byte is the red channel of the first pixel, full because the picture is pure red.
  EXPECT_EQ(catalog.images()[0].rgba[0], 255);
  EXPECT_EQ(catalog.Look("Knob").shape, UiShape::Circle) << "no file: a shape";
  // Capture has to begin before the refused lookup, or its warning would be missed.
  engine::LogCapture log;
  EXPECT_EQ(catalog.Look("../Coin").shape, UiShape::Circle) << "never read from outside the folder";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "../Coin"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace frontend
