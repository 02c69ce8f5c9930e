// The UI pass on software OpenGL: fills, shapes, button states, drop shadows and the joystick,
// each checked at the pixels where it must (and must not) show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "GlTestWindow.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "frontend/render/Renderer.h"

namespace frontend::tests {
namespace {

constexpr glm::ivec2 kSize{540, 960};  // half the reference resolution: 1 unit = 0.5 px
// About (242, 89, 51) in 8-bit channels, well inside the limits that Painted() tests.
constexpr glm::vec4 kPaint{0.95f, 0.35f, 0.2f, 1.0f};

// Builds a world with a camera and an empty canvas for each test. Tests add images to the canvas,
// call Render(), then probe single points of the frame in canvas units.
class UiRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GlTestWindow::Get()) GTEST_SKIP() << GlTestWindow::Reason();
    // The same size goes to the renderer in Render(), so the layout and the frame agree.
    world_.GetOrEmplace<engine::Screen>().SetSize(glm::vec2(kSize));
    auto& cam = world_.CreateObject("Camera").AddComponent<engine::Camera>();
    cam.backgroundColor = {0.1f, 0.1f, 0.12f, 1.0f};
    hud_ = &world_.CreateObject("Hud");
    hud_->AddComponent<engine::Canvas>();
    renderer_ = std::make_unique<Renderer>(
        RendererSettings{0, SourcePath("assets/fonts/DejaVuSans-Bold.ttf"), {}});
    ASSERT_TRUE(renderer_->Init());
  }

  // An image of `size` units centred at `centre` (units from the bottom-left corner).
  engine::Image& AddImage(const char* sprite, glm::vec2 centre, glm::vec2 size) {
    // The sprite name doubles as the object's name; an empty one gives a plain rectangle. With
    // both anchors at the parent's bottom-left corner, the anchored position counts from there.
    auto& o = world_.CreateObject(sprite, &hud_->transform());
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = centre;
    rect.sizeDelta = size;
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = kPaint;
    return image;
  }

  // Steps the world, draws it and reads the pixels back into frame_. Changes to the scene show in
  // At() and Painted() only after another call.
  void Render() {
    world_.Step();
    renderer_->Render(world_, kSize);
    frame_ = renderer_->ReadFrame();
    // The picture is named after the running test, so a test that renders twice writes both frames
    // to the same path.
    if (const char* dir = ORCHARD_TEST_BINARY_DIR) {
      auto folder = std::filesystem::path(dir) / "frontend-shots";
      std::filesystem::create_directories(folder);
      engine::WritePng(
          frame_,
          folder / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                    ".png"));
    }
  }

  // The colour at a point given in canvas units (bottom-left origin).
  glm::u8vec3 At(glm::vec2 units) const {
    // Halves units to pixels, then flips the row because the frame is stored from the top: {300,
    // 1700} is pixel (150, 850), read from row 960 - 1 - 850 = 109.
    glm::ivec2 px(units * 0.5f);
    return frame_.At(px.x, kSize.y - 1 - px.y);
  }
  // Limits instead of an exact match leave room for blending and rounding. The background, about
  // 26 in red, fails the first one.
  bool Painted(glm::vec2 units) const {
    glm::u8vec3 c = At(units);
    return c.r > 180 && c.g < 140 && c.b < 110;
  }

  // Members are destroyed in reverse order, so the renderer goes before the world it has drawn.
  engine::World world_;
  engine::SceneObject* hud_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  engine::RgbImage frame_;
};

TEST_F(UiRenderTest, FilledImagesShowOnlyTheirShare) {
  // The bar spans x 140 to 940, so half of it ends at 540: the probe at 300 is filled, the one at
  // 780 is not.
  auto& bar = AddImage("", {540, 1700}, {800, 80});
  bar.imageType = engine::ImageType::Filled;
  bar.fillMethod = engine::FillMethod::Horizontal;
  bar.fillAmount = 0.5f;
  // A quarter of a disc, from the bottom clockwise: the lower-left quarter.
  auto& dial = AddImage("Circle", {540, 1100}, {600, 600});
  dial.imageType = engine::ImageType::Filled;
  dial.fillMethod = engine::FillMethod::Radial360;
  dial.fillOrigin = engine::Image::kRadialBottom;
  dial.fillAmount = 0.25f;
  // The column spans y 200 to 600. Its top 30% is 120 units, so paint starts at 480: 570 is
  // filled, 300 is not.
  auto& up = AddImage("", {540, 400}, {100, 400});
  up.imageType = engine::ImageType::Filled;
  up.fillMethod = engine::FillMethod::Vertical;
  up.fillOrigin = engine::Image::kTop;
  up.fillAmount = 0.3f;
  Render();

  EXPECT_TRUE(Painted({300, 1700}));
  EXPECT_FALSE(Painted({780, 1700}));
  // The four probes lie about 212 units from the centre, within the disc's radius of 300, so a
  // bare one is due to the fill and not to the circle's edge.
  EXPECT_TRUE(Painted({540 - 150, 1100 - 150}));   // lower left
  EXPECT_FALSE(Painted({540 + 150, 1100 - 150}));  // lower right
  EXPECT_FALSE(Painted({540 - 150, 1100 + 150}));  // upper left
  EXPECT_FALSE(Painted({540 + 150, 1100 + 150}));  // upper right
  EXPECT_TRUE(Painted({540, 570}));                // top 30% of the column
  EXPECT_FALSE(Painted({540, 300}));
}

TEST_F(UiRenderTest, ShapesFollowTheirSpriteNames) {
  AddImage("Knob", {300, 1500}, {400, 400});
  AddImage("RingProgress", {780, 1500}, {400, 400});
  AddImage("Panel", {540, 800}, {800, 400});
  AddImage("Star", {540, 300}, {300, 300});
  Render();
  EXPECT_TRUE(Painted({300, 1500}));
  // The probe is about 269 units from the centre, beyond the radius of 200 but still within the
  // 400-unit square.
  EXPECT_FALSE(Painted({300 - 190, 1500 + 190})) << "a circle leaves its corners empty";
  EXPECT_FALSE(Painted({780, 1500})) << "a ring is hollow";
  EXPECT_TRUE(Painted({780 + 180, 1500}));
  EXPECT_TRUE(Painted({540, 800}));
  // Two units in from the panel's corner on both axes, so a square corner would be painted here.
  EXPECT_FALSE(Painted({540 - 398, 800 + 198})) << "a panel has round corners";
  EXPECT_TRUE(Painted({540, 300}));
  // Five units above the bottom edge of the star's box, on its vertical axis.
  EXPECT_FALSE(Painted({540, 300 - 145})) << "between a star's lower points";
}

TEST_F(UiRenderTest, ButtonStatesAndDropShadows) {
  auto& normal = AddImage("", {250, 1500}, {300, 200});
  normal.gameObject().AddComponent<engine::Button>();
  auto& disabled = AddImage("", {750, 1500}, {300, 200});
  disabled.gameObject().AddComponent<engine::Button>().interactable = false;
  auto& shadowed = AddImage("", {540, 800}, {300, 200});
  auto& shadow = shadowed.gameObject().AddComponent<engine::Shadow>();
  shadow.effectColor = {0.2f, 0.9f, 0.3f, 1.0f};
  shadow.effectDistance = {40, -40};
  Render();

  glm::u8vec3 n = At({250, 1500}), d = At({750, 1500});
  EXPECT_GT(n.r, d.r + 40) << "disabled buttons are dimmed";
  // The graphic spans x 390 to 690 and y 700 to 900; its shadow, moved by (40, -40), spans 430 to
  // 730 and 660 to 860. The probe at (710, 680) is in the shadow alone.
  glm::u8vec3 under = At({540 + 150 + 20, 800 - 100 - 20});  // shadow beyond the bottom right
  EXPECT_GT(under.g, 180);
  EXPECT_LT(under.r, 100);
  EXPECT_TRUE(Painted({540, 800})) << "the graphic covers its own shadow";
}

TEST_F(UiRenderTest, JoystickIsDrawnWhereItIsHeld) {
  auto& area = world_.CreateObject("Stick", &hud_->transform());
  area.AddComponent<engine::RectTransform>().Stretch();
  auto& stick = area.AddComponent<engine::Joystick>();
  Render();
  // Must be read before the second Render(), which replaces the frame.
  glm::u8vec3 idle = At({300, 400});
  engine::PointerEventData press;
  press.position = press.pressPosition = {150, 200};  // pixels: 300, 400 units
  // Calls the handler directly, so only the stick's reaction and its drawing are under test, not
  // the routing of input.
  stick.OnPointerDown(press);
  Render();
  glm::u8vec3 held = At({300, 400});
  EXPECT_GT(held.r, idle.r + 100) << "the handle shows under the finger";
  // Far from the finger the picture must still match the idle colour; the small distance allows
  // for rounding.
  EXPECT_LT(glm::distance(glm::vec3(At({900, 1700})), glm::vec3(idle)), 3.0f);
}

}  // namespace
}  // namespace frontend::tests
