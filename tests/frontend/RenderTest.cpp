// Renders a small town with software OpenGL and checks the captured frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "GlTestWindow.h"
#include "TestTown.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "frontend/render/Renderer.h"

namespace frontend::tests {
namespace {

constexpr glm::ivec2 kSize{540, 960};

// The largest difference in any one channel, on the 0 to 255 scale; alpha is ignored. For example,
// a channel of 60 against 0.2 compares 60 with 51 and gives 9.
int Distance(glm::u8vec3 a, glm::vec4 b) {
  glm::ivec3 d = glm::ivec3(a) - glm::ivec3(glm::vec3(b) * 255.0f);
  return std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)});
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp() keeps the test body from running, so the tests can use renderer_ without
    // checking it.
    if (!GlTestWindow::Get()) GTEST_SKIP() << GlTestWindow::Reason();
    // The UI layout must use the same size as the rendered frame, or rects and pixels would not
    // line up.
    world_.GetOrEmplace<engine::Screen>().SetSize(glm::vec2(kSize));
    renderer_ = std::make_unique<Renderer>(
        RendererSettings{0, SourcePath("assets/fonts/DejaVuSans-Bold.ttf"), {}});
    ASSERT_TRUE(renderer_->Init());
  }

  engine::RgbImage Frame() {
    // The world is stepped before drawing, and the frame is read back right after Render().
    world_.Step();
    renderer_->Render(world_, kSize);
    engine::RgbImage frame = renderer_->ReadFrame();
    // Kept for eyes: build/<dir>/frontend-shots/<test>.png
    if (const char* dir = ORCHARD_TEST_BINARY_DIR) {
      std::filesystem::create_directories(std::filesystem::path(dir) / "frontend-shots");
      engine::WritePng(
          frame, std::filesystem::path(dir) / "frontend-shots" /
                     (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                      ".png"));
    }
    return frame;
  }

  // Pixel (top-left origin) of a world point.
  glm::ivec2 PixelOf(glm::vec3 world) const {
    glm::vec3 p =
        town_.camera->GetComponent<engine::Camera>()->WorldToScreenPoint(world, glm::vec2(kSize));
    // Screen points count y from the bottom and image rows from the top: y = 0 becomes row 959 and
    // y = 959 becomes row 0.
    return {static_cast<int>(p.x), kSize.y - 1 - static_cast<int>(p.y)};
  }

  engine::World world_;
  // Must stay below world_, since members are built in order and the town fills that world in its
  // constructor.
  TestTown town_{world_};
  std::unique_ptr<Renderer> renderer_;
};

TEST_F(RenderTest, FrameShowsGroundBoxesAndLabels) {
  engine::RgbImage frame = Frame();
  ASSERT_EQ(frame.width, kSize.x);
  ASSERT_EQ(frame.height, kSize.y);

  std::set<std::uint32_t> colours;
  // Every seventh pixel both ways gives 78 * 138 = 10764 samples, enough to tell a real picture
  // from a blank one.
  for (int y = 0; y < frame.height; y += 7) {
    for (int x = 0; x < frame.width; x += 7) {
      glm::u8vec3 c = frame.At(x, y);
      // Packs the three bytes into one number so that the set can compare colours.
      colours.insert(c.r << 16 | c.g << 8 | c.b);
    }
  }
  EXPECT_GT(colours.size(), 50u) << "the frame is nearly one colour";

  glm::ivec2 ground = PixelOf(town_.openGround);
  glm::u8vec3 g = frame.At(ground.x, ground.y);
  // A wide tolerance, because lighting shifts the brightness; the two checks below add that green
  // still leads.
  EXPECT_LT(Distance(g, TestTown::kGround), 60)
      << "ground pixel " << int(g.r) << "," << int(g.g) << "," << int(g.b);
  EXPECT_GT(g.g, g.r);
  EXPECT_GT(g.g, g.b);

  // The sky above the horizon keeps the camera's clear colour.
  glm::u8vec3 sky = frame.At(kSize.x / 2, 2);
  EXPECT_LT(Distance(sky, engine::Camera().backgroundColor), 40);
}

TEST_F(RenderTest, WorldSpaceLabelShowsItsText) {
  engine::RgbImage frame = Frame();
  // The label's plate, projected: 3.2 x 1.1 units around its centre.
  glm::vec3 centre = town_.label->transform().position();
  glm::ivec2 a = PixelOf(centre + glm::vec3(-1.6f, -0.55f, 0));
  glm::ivec2 b = PixelOf(centre + glm::vec3(1.6f, 0.55f, 0));
  // PixelOf() flips y, so the lower world corner has the larger row; sorting the corners keeps the
  // loops from running empty.
  glm::ivec2 lo = glm::min(a, b), hi = glm::max(a, b);
  // A plate projected too small could not hold legible letters, and the counts below would mean
  // nothing.
  ASSERT_GT(hi.x - lo.x, 40);
  int white = 0, outside = 0;
  for (int y = lo.y; y <= hi.y; ++y) {
    for (int x = lo.x; x <= hi.x; ++x) {
      if (Distance(frame.At(x, y), TestTown::kLabelText) < 40) ++white;
    }
  }
  // The same area one plate-width to the right has no letters.
  for (int y = lo.y; y <= hi.y; ++y) {
    // Starts 10 pixels past the plate to miss its blurred edge and stops at the frame's last
    // column, so At() stays in range.
    for (int x = hi.x + 10; x <= std::min(hi.x + 10 + (hi.x - lo.x), kSize.x - 1); ++x) {
      if (Distance(frame.At(x, y), TestTown::kLabelText) < 40) ++outside;
    }
  }
  EXPECT_GT(white, 150) << "no text pixels on the label";
  // Guards against a pass caused by white all over the frame: the neighbouring area may hold less
  // than a tenth of the label's count.
  EXPECT_LT(outside, white / 10);
}

TEST_F(RenderTest, ScreenSpaceTextIsDrawnWhereItsRectIs) {
  engine::RgbImage frame = Frame();
  engine::UIRect rect = town_.cashText->GetComponent<engine::RectTransform>()->ScreenRect();
  int gold = 0;
  for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max().y); ++y) {
    for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max().x); ++x) {
      // The rect counts y from the bottom, so the row is flipped before reading.
      glm::u8vec3 c = frame.At(x, kSize.y - 1 - y);
      // The text colour is about (255, 219, 76), so these bounds accept it and its slightly
      // blended edges but not white, whose blue is too high.
      if (c.r > 200 && c.g > 170 && c.b < 120) ++gold;
    }
  }
  EXPECT_GT(gold, 200);
}

}  // namespace
}  // namespace frontend::tests
