/*
 * Drives an on-screen stick with pointer events and with values set from code, then reads back its
 * direction, its centre and its handle. The press, drag and release helpers each queue one event
 * and step the world, so the stick has reacted before the next expectation runs. Most drags start
 * at (500, 500) with a radius of 100 canvas units, so an offset of 50 reads as 0.5.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "engine/ui/Joystick.h"

using namespace engine;

namespace {

struct AxesCase {
  const char* name;
  glm::vec2 set;
  glm::vec2 expected;
};

// Values set from code are clamped on each axis by itself, so (1, 1) stays as it is with a length
// of 1.41, where a drag would be cut back to length 1. A NaN axis becomes 0 and leaves the other
// axis alone.
const AxesCase kAxesCases[] = {
    {"inside", {0.5f, -0.25f}, {0.5f, -0.25f}},
    {"each_axis_clamped", {2.0f, -3.0f}, {1.0f, -1.0f}},
    {"diagonal_kept_per_axis", {1.0f, 1.0f}, {1.0f, 1.0f}},
    {"not_a_number_is_zero", {std::numeric_limits<float>::quiet_NaN(), 0.5f}, {0.0f, 0.5f}},
};

class JoystickTest : public uitest::UiFixture {
 protected:
  // A floating stick over the whole screen, 100 canvas units to a full deflection.
  Joystick& stick = MakeStick();

  // Runs from the initializer of the stick member, after the base fixture has built the world and
  // the canvas it needs.
  Joystick& MakeStick() {
    auto& area = Element("Stick", {0, 0}, {1080, 1920});
    auto& image = area.AddComponent<Image>();
    image.color.a = 0;  // invisible, but takes the press
    auto& j = area.AddComponent<Joystick>();
    j.backgroundRadius = 100;
    return j;
  }

  void Press(glm::vec2 p) {
    input.PointerDown(p);
    world.Step();
  }
  void Drag(glm::vec2 p) {
    input.PointerMove(p);
    world.Step();
  }
  void Release(glm::vec2 p) {
    input.PointerUp(p);
    world.Step();
  }
};

class JoystickAxesTest : public JoystickTest, public ::testing::WithParamInterface<AxesCase> {};

TEST_P(JoystickAxesTest, SetAxesClampsEachAxis) {
  stick.SetAxes(GetParam().set.x, GetParam().set.y);
  EXPECT_FLOAT_EQ(stick.Horizontal(), GetParam().expected.x);
  EXPECT_FLOAT_EQ(stick.Vertical(), GetParam().expected.y);
}

INSTANTIATE_TEST_SUITE_P(Joystick, JoystickAxesTest, ::testing::ValuesIn(kAxesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickTest, CodeValueIsHeldUntilChanged) {
  stick.SetAxes(0.3f, -0.7f);
  // Frames without any pointer event must not pull the value back to zero.
  world.StepFrames(30);
  EXPECT_FLOAT_EQ(stick.Horizontal(), 0.3f);
  EXPECT_FLOAT_EQ(stick.Vertical(), -0.7f);
  stick.SetAxes(0, 0);
  EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, FloatingDragDeflectsFromThePressPointWithinTheUnitCircle) {
  Press({500, 500});
  EXPECT_TRUE(stick.held());
  EXPECT_EQ(stick.BackgroundCenter(), glm::vec2(500, 500));
  EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));

  Drag({550, 500});
  EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-5f);
  EXPECT_NEAR(stick.Vertical(), 0.0f, 1e-5f);

  // The offset is 400 units, four times the radius, and is cut to a length of 1.
  Drag({900, 500});  // far past the rim
  EXPECT_NEAR(stick.Horizontal(), 1.0f, 1e-5f);

  // The offset (100, 100) is scaled down to length 1, which leaves sqrt(0.5), about 0.707, on each
  // axis.
  Drag({600, 600});  // 141 units along the diagonal
  EXPECT_NEAR(glm::length(stick.Direction()), 1.0f, 1e-5f);
  EXPECT_NEAR(stick.Horizontal(), std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(stick.Vertical(), std::sqrt(0.5f), 1e-5f);

  Release({600, 600});
  EXPECT_FALSE(stick.held());
  EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, MotionWithinAFrameIsOneStepToItsLastPoint) {
  Press({500, 500});
  // The press was consumed by its own step, so the queue starts empty here. The 60 moves then
  // merge into one event that keeps the last point: 560 - 500 is a delta of 60 and a deflection of
  // 0.6.
  for (int x = 501; x <= 560; ++x)
    input.PointerMove({static_cast<float>(x), 500});
  EXPECT_EQ(input.queuedEvents(), 1u);
  world.Step();
  EXPECT_NEAR(stick.Horizontal(), 0.6f, 1e-5f);
  EXPECT_FLOAT_EQ(input.pointerDelta().x, 60.0f);
}

TEST_F(JoystickTest, HandleRangeMovesOnlyTheHandle) {
  stick.handleRange = 0.5f;
  Press({500, 500});
  // A full deflection of 100 units moves the handle by 100 * 0.5, to x = 550, while the reading
  // stays at 1.
  Drag({600, 500});
  EXPECT_NEAR(stick.Horizontal(), 1.0f, 1e-5f);
  EXPECT_NEAR(stick.HandlePosition().x, 550.0f, 1e-3f);
}

TEST_F(JoystickTest, DeadZoneReadsSmallDeflectionsAsZero) {
  stick.deadZone = 0.2f;
  Press({500, 500});
  // The offset (10, 5) is about 11.2 units long, or 0.112 of the radius, which is inside the dead
  // zone of 0.2.
  Drag({510, 505});
  EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
  // Past the dead zone the deflection is reported unchanged: 30 units read as 0.3, not rescaled to
  // start from the zone's edge.
  Drag({530, 500});
  EXPECT_NEAR(stick.Horizontal(), 0.3f, 1e-5f);
}

TEST_F(JoystickTest, RadiusFollowsTheCanvasScale) {
  world.GetOrEmplace<Screen>().SetSize({540, 960});  // half the reference: 50 px radius
  Press({200, 200});
  Drag({200, 225});
  EXPECT_NEAR(stick.Vertical(), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(stick.RadiusPixels(), 50.0f);
}

TEST_F(JoystickTest, FixedStickCentresOnItsRect) {
  stick.floating = false;
  // The centre stays at the middle of the 1080 x 1920 area, so the press alone deflects the stick:
  // (600 - 540) / 100 = 0.6.
  Press({600, 960});
  EXPECT_EQ(stick.BackgroundCenter(), glm::vec2(540, 960));
  EXPECT_NEAR(stick.Horizontal(), 0.6f, 1e-5f);
}

TEST_F(JoystickTest, HidingTheStickReturnsItToZero) {
  Press({500, 500});
  Drag({580, 500});
  // The expectations follow without a step, so hiding has to reset the stick at once and not in
  // the next frame.
  stick.gameObject().SetActive(false);
  EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
  EXPECT_FALSE(stick.held());
  stick.gameObject().SetActive(true);
  Drag({600, 500});  // the old press no longer steers it
  EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, ADragOverridesACodeValueAndItsReleaseClearsIt) {
  stick.SetAxes(1, 0);
  // The press takes over even though the pointer has not moved: the code value of 1 gives way to a
  // drag offset of zero.
  Press({500, 500});
  EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
  Release({500, 500});
  EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
}

}  // namespace
