// Drawing a model template into an icon with the real renderer (software OpenGL): the model
// alone, framed and centred over a transparent background, lit by the scene's sun; flat models
// seen from higher up; templates that are missing or draw nothing refused with a reason.
#include <gtest/gtest.h>

#include "frontend/icons/ModelIcon.h"
#include "tests/frontend/ColourMatch.h"
#include "tests/frontend/GlTestWindow.h"

namespace frontend::tests {
namespace {

// A scene with a sun, a lamp post that must not show up in icons, and the given templates.
engine::Json Scene(const char* templates) {
  return engine::Json::parse(std::string(R"({"templates": )") + templates + R"(,
    "objects": [
      {"name": "Sun", "rotation": [55, -35, 0], "components": [{"type": "Light", "intensity": 0.75}]},
      {"name": "Post", "position": [0, 0, 0], "scale": [9, 9, 9],
       "components": [{"type": "MeshRenderer", "primitive": "box", "color": [0, 0, 1, 1]}]}]})");
}

constexpr const char* kBlock = R"({
  "Block": {"name": "Block", "children": [
    {"name": "Body", "scale": [0.4, 0.4, 0.4],
     "components": [{"type": "MeshRenderer", "primitive": "box", "color": [0.9, 0.1, 0.1, 1]}]}]},
  "Stack": {"name": "Stack", "children": [{"use": "$Block"},
    {"use": "$Block", "position": [0, 0.4, 0]}]},
  "Note": {"name": "Note", "children": [
    {"name": "Paper", "scale": [1.0, 0.05, 0.5],
     "components": [{"type": "MeshRenderer", "primitive": "box", "color": [0.3, 0.7, 0.35, 1]}]}]},
  "Hollow": {"name": "Hollow", "children": [{"name": "Nothing"}]}})";

class ModelIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GlTestWindow::Get()) GTEST_SKIP() << GlTestWindow::Reason();
    ASSERT_TRUE(renderer_.Init());
  }
  RgbaImage Icon(const char* name) {
    error_.clear();
    return renderer_.Render(Scene(kBlock), name, "test.json", error_);
  }
  ModelIconRenderer renderer_{IconLayout{64, 0.1f}, IconView{256}};
  std::string error_;
};

TEST_F(ModelIconTest, TheModelAloneFillsTheIconOverTransparency) {
  RgbaImage icon = Icon("Block");
  ASSERT_EQ(icon.width, 64) << error_;
  PixelBox drawn = DrawnBounds(icon);
  EXPECT_LE(std::abs(drawn.min.x - (64 - drawn.max.x)), 1) << "centred across";
  EXPECT_LE(std::abs(drawn.min.y - (64 - drawn.max.y)), 1) << "centred down";
  EXPECT_GE(std::max(drawn.size().x, drawn.size().y), 50) << "fills the icon less its margins";
  EXPECT_EQ(icon.At(0, 0).a, 0);
  glm::u8vec4 centre = icon.At(32, 32);
  EXPECT_EQ(centre.a, 255);
  EXPECT_TRUE(OfHue(glm::u8vec3(centre), 4.0f)) << "red, lit, and no blue post behind it";
}

TEST_F(ModelIconTest, TheSunShadesTheFacesDifferently) {
  RgbaImage icon = Icon("Block");
  ASSERT_FALSE(icon.empty()) << error_;
  // Seen from the front and above: the top face and the front face get different light.
  glm::u8vec4 top = icon.At(32, DrawnBounds(icon).min.y + 3);
  glm::u8vec4 front = icon.At(32, DrawnBounds(icon).max.y - 4);
  EXPECT_GT(std::abs(int(top.r) - int(front.r)), 10) << "a lit shape, not a flat silhouette";
}

TEST_F(ModelIconTest, NestedTemplatesAreDrawnToo) {
  RgbaImage icon = Icon("Stack");
  ASSERT_FALSE(icon.empty()) << error_;
  PixelBox drawn = DrawnBounds(icon);
  EXPECT_GT(drawn.size().y, drawn.size().x) << "two blocks stacked: taller than wide";
}

TEST_F(ModelIconTest, FlatModelsAreSeenFromAbove) {
  RgbaImage icon = Icon("Note");
  ASSERT_FALSE(icon.empty()) << error_;
  PixelBox drawn = DrawnBounds(icon);
  // From the usual low angle a note 0.5 deep would be a sliver; from above its face shows.
  EXPECT_GT(drawn.size().y * 3, drawn.size().x) << drawn.size().x << " x " << drawn.size().y;
}

TEST_F(ModelIconTest, MissingOrEmptyTemplatesAreRefusedWithTheReason) {
  EXPECT_TRUE(Icon("Nope").empty());
  EXPECT_NE(error_.find("test.json: templates: no template 'Nope'"), std::string::npos) << error_;
  EXPECT_TRUE(Icon("Hollow").empty());
  EXPECT_NE(error_.find("'Hollow' has no visible shape"), std::string::npos) << error_;
}

TEST(IconSceneTest, HoldsTheTemplateWhatItUsesTheSunAndOneCopy) {
  std::string error;
  engine::Json doc = IconSceneFor(Scene(kBlock), "Stack", error);
  ASSERT_FALSE(doc.is_null()) << error;
  EXPECT_EQ(doc["templates"].size(), 2u);
  EXPECT_TRUE(doc["templates"].contains("Block"));
  ASSERT_EQ(doc["objects"].size(), 2u) << "the sun and the model, not the post";
  EXPECT_EQ(doc["objects"][0]["name"], "Sun");
  EXPECT_EQ(doc["objects"][1]["use"], "$Stack");
}

}  // namespace
}  // namespace frontend::tests
