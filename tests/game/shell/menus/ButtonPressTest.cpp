// The pressed look: down moves the button half its shadow's offset and flattens the shadow, up
// puts both back; a release without its press, or a button without a shadow, moves nothing.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/shell/menus/ButtonPress.h"

namespace {

// Each test builds its own button through Make, at (100, 50) and by default with a shadow offset
// of (4, -10). The world owns the components, so rect and shadow are plain pointers that last as
// long as the fixture.
class Pressed : public ::testing::Test {
 protected:
  ButtonPress& Make(bool withShadow = true) {
    engine::SceneObject& object = world.CreateObject("Button");
    rect = &object.AddComponent<engine::RectTransform>();
    rect->anchoredPosition = {100, 50};
    if (withShadow) {
      shadow = &object.AddComponent<engine::Shadow>();
      shadow->effectDistance = {4, -10};
    }
    auto& press = object.AddComponent<ButtonPress>();
    // Position and shadow are set before this first frame. By the time Make returns, the press has
    // either read the shadow's offset or logged its warning.
    world.Step();
    return press;
  }
  engine::World world;
  engine::RectTransform* rect = nullptr;
  engine::Shadow* shadow = nullptr;
  engine::PointerEventData event;
};

TEST_F(Pressed, DownSinksOntoTheShadowAndUpComesBack) {
  ButtonPress& press = Make();
  EXPECT_EQ(press.shadowDistance, glm::vec2(4, -10));
  press.OnPointerDown(event);
  // Half of (4, -10) is (2, -5), which takes (100, 50) to (102, 45).
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(102, 45));
  EXPECT_EQ(shadow->effectDistance, glm::vec2(0, 0));
  press.OnPointerUp(event);
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(100, 50));
  EXPECT_EQ(shadow->effectDistance, glm::vec2(4, -10));
}

TEST_F(Pressed, AReleaseWithoutItsPressOrASecondPressMovesNothing) {
  ButtonPress& press = Make();
  press.OnPointerUp(event);
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(100, 50));
  press.OnPointerDown(event);
  press.OnPointerDown(event);
  // Sinking again by the same half would give (104, 40).
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(102, 45)) << "held, not pressed twice";
  press.OnPointerUp(event);
  press.OnPointerUp(event);
  // A second release that counted would overshoot to (98, 55).
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(100, 50));
}

TEST_F(Pressed, AButtonWithoutAShadowIsAWarningAndStaysPut) {
  // The capture must exist before Make, because the warning is written while the button is set up.
  engine::LogCapture log;
  ButtonPress& press = Make(false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "needs a RectTransform and a Shadow"));
  press.OnPointerDown(event);
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(100, 50));
}

}  // namespace
