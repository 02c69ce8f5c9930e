// Keyboard axes, the corner long press and the free-screen joystick, without a window.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "frontend/input/FreeStick.h"
#include "frontend/input/KeyboardStick.h"
#include "frontend/input/LongPress.h"
#include "tests/support/CaseName.h"

namespace frontend {
namespace {

// One set of held keys and the axes it must give: x grows to the right, y grows upward.
struct KeysCase {
  const char* name;
  std::vector<StickKey> held;
  glm::vec2 axes;
};

class KeyboardStickTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(KeyboardStickTest, HeldKeysGiveAxes) {
  KeyboardStick keys;
  for (StickKey k : GetParam().held)
    keys.Set(k, true);
  glm::vec2 axes = keys.Axes();
  EXPECT_NEAR(axes.x, GetParam().axes.x, 1e-4f);
  EXPECT_NEAR(axes.y, GetParam().axes.y, 1e-4f);
  // Diagonals must not be faster than straight steering: (1, 1) has length 1.414 and has to come
  // out as about (0.707, 0.707).
  EXPECT_LE(glm::length(axes), 1.0001f);
}

// One over the square root of two, the length of each axis of a unit diagonal.
constexpr float kDiagonal = 0.70710678f;
INSTANTIATE_TEST_SUITE_P(
    Combinations, KeyboardStickTest,
    ::testing::Values(
        KeysCase{"none", {}, {0, 0}}, KeysCase{"up", {StickKey::Up}, {0, 1}},
        KeysCase{"left", {StickKey::Left}, {-1, 0}},
        KeysCase{"upRight", {StickKey::Up, StickKey::Right}, {kDiagonal, kDiagonal}},
        KeysCase{"downLeft", {StickKey::Down, StickKey::Left}, {-kDiagonal, -kDiagonal}},
        KeysCase{"leftAndRightCancel", {StickKey::Left, StickKey::Right}, {0, 0}},
        KeysCase{"leftRightAndUp", {StickKey::Left, StickKey::Right, StickKey::Up}, {0, 1}}),
    engine::testing::NameField());

TEST(KeyboardStickTest, ReleasingReturnsToRest) {
  KeyboardStick keys;
  keys.Set(StickKey::Up, true);
  keys.Set(StickKey::Up, false);
  EXPECT_FALSE(keys.anyHeld());
  keys.Set(StickKey::Right, true);
  // Right is still held here, so this shows that ReleaseAll() clears keys that got no release of
  // their own.
  keys.ReleaseAll();
  EXPECT_EQ(keys.Axes(), glm::vec2(0.0f));
}

class LongPressTest : public ::testing::Test {
 protected:
  static constexpr glm::vec2 kScreen{540, 960};
  // 20 units from the left edge and 960 - 940 = 20 below the top edge.
  const glm::vec2 corner_{20, 940};  // top left, bottom-left origin
  LongPress press_;
};

TEST_F(LongPressTest, FiresOnceAfterTheHoldInTheCorner) {
  press_.Press(0, corner_, kScreen, 10.0);
  // Time is passed in by the caller, so the test steps to just before and exactly onto the limit
  // without sleeping; the limit itself counts as held long enough.
  EXPECT_FALSE(press_.Fired(10.0 + LongPress::kHoldSeconds - 0.01));
  EXPECT_TRUE(press_.Fired(10.0 + LongPress::kHoldSeconds));
  EXPECT_FALSE(press_.Fired(20.0)) << "once per press";
}

TEST_F(LongPressTest, MovingReleasingOrPressingElsewhereCancels) {
  press_.Press(0, corner_, kScreen, 0.0);
  // 40 units is beyond the slop, so the press is dropped even though the pointer never lets go.
  press_.Move(0, corner_ + glm::vec2(40, 0));
  EXPECT_FALSE(press_.Fired(5.0));

  // Pointer 0 was not released above; a new press has to start afresh from that state.
  press_.Press(0, corner_, kScreen, 0.0);
  press_.Move(0, corner_ + glm::vec2(3, -3));  // within the slop
  press_.Release(0);
  EXPECT_FALSE(press_.Fired(5.0));

  press_.Press(0, {270, 480}, kScreen, 0.0);  // the middle is the joystick's
  EXPECT_FALSE(press_.Fired(5.0));
}

TEST_F(LongPressTest, OtherPointersDoNotCancel) {
  press_.Press(1, corner_, kScreen, 0.0);
  press_.Move(2, corner_ + glm::vec2(200, 0));
  press_.Release(2);
  // Pointer 1 never moved, so its hold goes on although pointer 2 wandered 200 units and was
  // lifted.
  EXPECT_TRUE(press_.Fired(2.0));
}

class FreeStickTest : public ::testing::Test {
 protected:
  // Builds a 540 x 960 screen with a joystick and one button under the same canvas. The button's
  // anchor is at (0.5 * 540, 0.9 * 960) = (270, 864), the point the test for presses on UI uses.
  void SetUp() override {
    world_.GetOrEmplace<engine::Screen>().SetSize({540, 960});
    auto& hud = world_.CreateObject("Hud");
    hud.AddComponent<engine::Canvas>();
    auto& area = world_.CreateObject("Stick", &hud.transform());
    // The joystick's own rect is tiny, yet presses far from it must be taken: the whole free
    // screen serves as its area.
    area.AddComponent<engine::RectTransform>().sizeDelta = {10, 10};
    stick_ = &area.AddComponent<engine::Joystick>();
    auto& button = world_.CreateObject("Button", &hud.transform());
    auto& rect = button.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.9f};
    rect.sizeDelta = {400, 200};
    button.AddComponent<engine::Image>();
  }
  engine::World world_;
  engine::Joystick* stick_ = nullptr;
  FreeStick free_;
};

TEST_F(FreeStickTest, PressOnFreeScreenSteersFromWhereItBegan) {
  ASSERT_TRUE(free_.Press(world_, 0, {100, 200}));
  // Straight up from the starting point, so the vertical axis is full and the horizontal one stays
  // at zero.
  free_.Move(0, {100, 300});
  EXPECT_TRUE(stick_->held());
  EXPECT_NEAR(stick_->Vertical(), 1.0f, 1e-4f);
  EXPECT_EQ(stick_->BackgroundCenter(), glm::vec2(100, 200));
  free_.Move(1, {500, 200});  // another finger does not steer
  EXPECT_NEAR(stick_->Horizontal(), 0.0f, 1e-4f);
  free_.Release(0, {100, 300});
  EXPECT_FALSE(stick_->held());
  EXPECT_EQ(stick_->Direction(), glm::vec2(0.0f));
}

TEST_F(FreeStickTest, CancelLetsGoSoTheNextPressIsTaken) {
  ASSERT_TRUE(free_.Press(world_, 0, {100, 200}));
  free_.Move(0, {160, 200});
  free_.Cancel();
  EXPECT_FALSE(stick_->held());
  EXPECT_EQ(stick_->Direction(), glm::vec2(0.0f));
  // Pointer 0 was never released, only cancelled; the same id must be accepted again and the stick
  // centred on the new point.
  EXPECT_TRUE(free_.Press(world_, 0, {300, 200}));
  EXPECT_EQ(stick_->BackgroundCenter(), glm::vec2(300, 200));
}

TEST_F(FreeStickTest, PressOnUiOrWithoutJoystickIsNotTaken) {
  EXPECT_FALSE(free_.Press(world_, 0, {270, 864})) << "on the button";
  // With no active joystick there is nothing to steer, so even a press on free screen is refused.
  stick_->gameObject().SetActive(false);
  EXPECT_FALSE(free_.Press(world_, 0, {100, 200}));
}

TEST_F(FreeStickTest, AJoystickDestroyedWhileHeldIsForgotten) {
  ASSERT_TRUE(free_.Press(world_, 0, {100, 200}));
  world_.Destroy(&stick_->gameObject());
  // The press outlives the joystick from here on. Move and Release must cope with that, and stick_
  // must not be used any more.
  world_.Step();
  free_.Move(0, {100, 300});
  free_.Release(0, {100, 300});
  EXPECT_FALSE(free_.holding());
}

}  // namespace
}  // namespace frontend
