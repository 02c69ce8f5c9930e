// The icons committed under assets/sprites, one case per good of the game scene: each is there,
// reads as a 128 x 128 RGBA picture with transparent surroundings and shows its model's main
// colour; and, where OpenGL is available, it still matches what its model draws now.
//
// The match is by tolerance, not by bytes: Mesa versions rasterise edges and round lighting a
// little differently (llvmpipe and softpipe differ by under 0.001 of mean difference here),
// while a changed model, colour or framing moves the figures far past the limits.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "frontend/icons/GoodsIcons.h"
#include "frontend/icons/IconCompare.h"
#include "frontend/icons/ModelIcon.h"
#include "tests/frontend/ColourMatch.h"
#include "tests/frontend/GlTestWindow.h"

namespace frontend::tests {
namespace {

constexpr int kIconSize = 128;

engine::Json GameScene() {
  std::ifstream file(SourcePath("assets/scenes/game.json"));
  std::stringstream text;
  text << file.rdbuf();
  return engine::Json::parse(text.str(), nullptr, false);
}

std::vector<GoodLook> Goods() {
  std::vector<GoodLook> goods;
  std::string error;
  ListGoods(GameScene(), goods, error);  // a failure is GoodsIconsTest's to report
  return goods;
}

// The colour of the model's largest shape (by the volume of its scaled unit primitive).
struct Dominant {
  float volume = 0;
  glm::vec3 colour{0.0f};
};
void FindDominant(const engine::Json& object, glm::vec3 scale, Dominant& best) {
  if (!object.is_object()) return;
  if (object.contains("scale")) {
    const auto& s = object["scale"];
    scale *= s.is_array() ? glm::vec3(s[0].get<float>(), s[1].get<float>(), s[2].get<float>())
                          : glm::vec3(s.get<float>());
  }
  for (const auto& c : object.value("components", engine::Json::array())) {
    if (c.value("type", std::string()) != "MeshRenderer" || !c.contains("color")) continue;
    float volume = scale.x * scale.y * scale.z;
    if (volume > best.volume) {
      best = {volume, glm::vec3(c["color"][0].get<float>(), c["color"][1].get<float>(),
                                c["color"][2].get<float>())};
    }
  }
  for (const auto& child : object.value("children", engine::Json::array()))
    FindDominant(child, scale, best);
}

}  // namespace

void PrintTo(const GoodLook& good, std::ostream* out) {
  *out << good.itemType << " (" << good.sprite << ", $" << good.modelTemplate << ")";
}

namespace {

class CommittedIcon : public ::testing::TestWithParam<GoodLook> {
 protected:
  void SetUp() override {
    path_ = SourcePath("assets/sprites/" + GetParam().sprite + ".png");
    std::string error;
    icon_ = ReadRgbaPng(path_, error);
    ASSERT_FALSE(icon_.empty()) << error << " (make icons writes it)";
  }
  std::string path_;
  RgbaImage icon_;
};

TEST_P(CommittedIcon, IsASquareRgbaPictureWithTransparentSurroundings) {
  ASSERT_EQ(icon_.width, kIconSize) << path_;
  ASSERT_EQ(icon_.height, kIconSize) << path_;
  int covered = 0;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      bool border = x < 2 || y < 2 || x >= kIconSize - 2 || y >= kIconSize - 2;
      if (border) EXPECT_EQ(icon_.At(x, y).a, 0) << path_ << " at " << x << "," << y;
      covered += icon_.At(x, y).a >= 128;
    }
  }
  float share = static_cast<float>(covered) / (kIconSize * kIconSize);
  EXPECT_GT(share, 0.15f) << path_ << ": the good fills the icon";
  EXPECT_LT(share, 0.9f) << path_ << ": a shape, not a filled square";
}

TEST_P(CommittedIcon, ShowsItsModelsMainColour) {
  engine::Json scene = GameScene();
  Dominant main;
  FindDominant(scene["templates"][GetParam().modelTemplate], glm::vec3(1.0f), main);
  ASSERT_GT(main.volume, 0.0f) << "template " << GetParam().modelTemplate << " has shapes";
  float hue = HueDegrees(main.colour);
  int opaque = 0, ofHue = 0;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      glm::u8vec4 p = icon_.At(x, y);
      if (p.a < 250) continue;
      ++opaque;
      ofHue += OfHue(glm::u8vec3(p), hue);
    }
  }
  ASSERT_GT(opaque, 0);
  EXPECT_GT(static_cast<float>(ofHue) / static_cast<float>(opaque), 0.25f)
      << path_ << ": too little of the hue " << hue << " of its largest shape";
}

TEST_P(CommittedIcon, MatchesWhatItsModelDrawsNow) {
  if (!GlTestWindow::Get()) GTEST_SKIP() << GlTestWindow::Reason();
  ModelIconRenderer renderer;
  ASSERT_TRUE(renderer.Init());
  std::string error;
  RgbaImage fresh = renderer.Render(GameScene(), GetParam().modelTemplate, "game.json", error);
  ASSERT_FALSE(fresh.empty()) << error;
  IconDifference d = CompareIcons(icon_, fresh);
  EXPECT_TRUE(IconsMatch(d)) << path_ << " is stale (mean difference " << d.meanDifference
                             << ", overlap " << d.coverageOverlap << "): run make icons";
}

INSTANTIATE_TEST_SUITE_P(Goods, CommittedIcon, ::testing::ValuesIn(Goods()),
                         [](const ::testing::TestParamInfo<GoodLook>& info) {
                           std::string name = info.param.sprite;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace frontend::tests
