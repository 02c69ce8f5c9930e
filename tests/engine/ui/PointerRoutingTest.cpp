/*
 * Checks which element a pointer event reaches and what that element does with it. Events are
 * queued on the input and routed when the world steps, so each test builds overlapping elements,
 * queues presses and releases, steps, and then reads click counters, button states or recorded
 * events. The tap helper puts press and release into one frame; tests that look at the state
 * between the two queue them by hand. The last fixture adds a camera matrix, so that canvases
 * standing in the world can be hit as well.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayers.h"

using namespace engine;

namespace {

// Records the pointer events it receives, like a pressed-look or long-press component.
class PressProbe : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  // Kept in order of arrival, so comparing the whole list also catches a missing, repeated or
  // swapped event.
  std::vector<std::string> seen;
  void OnPointerDown(const PointerEventData&) override { seen.push_back("down"); }
  void OnPointerUp(const PointerEventData&) override { seen.push_back("up"); }
};

class PointerRoutingTest : public uitest::UiFixture {};

TEST_F(PointerRoutingTest, LaterSiblingIsOnTopAndTakesTheClick) {
  auto& under = ButtonAt("Under", {100, 100}, {400, 400});
  auto& over = ButtonAt("Over", {300, 300}, {400, 400});
  // The counters are references into the fixture's deque, which stay valid as more are added, so
  // they show the current count after each tap.
  const int& underClicks = Clicks(under);
  const int& overClicks = Clicks(over);

  Tap({350, 350});  // both cover this point
  EXPECT_EQ(overClicks, 1);
  EXPECT_EQ(underClicks, 0);

  Tap({150, 150});  // only the lower one
  EXPECT_EQ(underClicks, 1);
  EXPECT_EQ(overClicks, 1);

  Tap({900, 900});  // nothing there
  EXPECT_EQ(underClicks + overClicks, 2);
}

TEST_F(PointerRoutingTest, HigherSortingOrderWinsOverLaterCanvas) {
  // The second canvas is created later and would win a tie, so the higher order has to decide
  // here.
  canvas.sortingOrder = 5;
  auto& front = ButtonAt("Front", {0, 0}, {500, 500});
  auto& back = MakeCanvas("Back", 0);
  auto& behind = ButtonAt("Behind", {0, 0}, {500, 500}, &back.gameObject());
  const int& frontClicks = Clicks(front);
  const int& behindClicks = Clicks(behind);

  Tap({10, 10});
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(behindClicks, 0);

  auto layers = CollectCanvasLayers(world);
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].canvas, &back);  // drawn first, under the other
}

TEST_F(PointerRoutingTest, NonInteractableButtonSwallowsTheClick) {
  auto& under = ButtonAt("Under", {0, 0}, {500, 500});
  auto& locked = ButtonAt("Locked", {0, 0}, {500, 500});
  locked.interactable = false;
  const int& underClicks = Clicks(under);
  const int& lockedClicks = Clicks(locked);

  // The locked button still takes the hit, so the click ends there instead of falling through to
  // the button beneath.
  Tap({10, 10});
  EXPECT_EQ(lockedClicks, 0);
  EXPECT_EQ(underClicks, 0);
  EXPECT_FALSE(locked.Click());
  EXPECT_EQ(locked.state(), ButtonState::Disabled);

  locked.interactable = true;
  Tap({10, 10});
  EXPECT_EQ(lockedClicks, 1);
}

TEST_F(PointerRoutingTest, HitsPassThroughWhatDoesNotTakeThem) {
  auto& button = ButtonAt("Button", {0, 0}, {500, 500});
  const int& clicks = Clicks(button);
  // Three covers lie over the button, and each lets the hit through for a different reason: an
  // image that is no raycast target, an inactive object, and a group that does not block raycasts.
  // The group's setting has to reach down to the button inside it.
  auto& decal = Element("Decal", {0, 0}, {500, 500});
  decal.AddComponent<Image>().raycastTarget = false;
  auto& hidden = ButtonAt("Hidden", {0, 0}, {500, 500});
  hidden.gameObject().SetActive(false);
  auto& groupObj = Element("Group", {0, 0}, {500, 500});
  groupObj.AddComponent<CanvasGroup>().blocksRaycasts = false;
  ButtonAt("InGroup", {0, 0}, {500, 500}, &groupObj);

  Tap({10, 10});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, LockedGroupDisablesButtonsBelowIt) {
  auto& panel = Element("Panel", {0, 0}, {500, 500});
  auto& group = panel.AddComponent<CanvasGroup>();
  auto& button = ButtonAt("Button", {0, 0}, {500, 500}, &panel);
  const int& clicks = Clicks(button);

  group.interactable = false;
  Tap({10, 10});
  // The group also blocks a click made from code, although the button's own interactable flag is
  // untouched.
  EXPECT_FALSE(button.Click());
  EXPECT_EQ(clicks, 0);

  group.SetEnabled(false);  // a disabled group has no say
  Tap({10, 10});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, LabelOnAButtonPassesTheClickUpToIt) {
  auto& button = ButtonAt("Button", {0, 0}, {500, 200});
  const int& clicks = Clicks(button);
  // The label covers the whole button but has no click handler, so the click has to climb to its
  // parent.
  auto& label = Element("Label", {0, 0}, {500, 200}, &button.gameObject());
  label.AddComponent<Text>().text = "Buy";

  Tap({250, 100});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, ReleaseAwayFromThePressGoesUpButDoesNotClick) {
  auto& button = ButtonAt("Button", {0, 0}, {200, 200});
  auto& probe = button.gameObject().AddComponent<PressProbe>();
  const int& clicks = Clicks(button);

  // Press and release go into separate frames so that the pressed state can be seen between them.
  input.PointerDown({100, 100});
  world.Step();
  EXPECT_EQ(button.state(), ButtonState::Pressed);
  input.PointerMove({600, 600});
  // The release point is outside the 200 x 200 button, yet the up event still goes to the object
  // that took the press. A click needs the release to be over it too.
  input.PointerUp({600, 600});
  world.Step();

  EXPECT_EQ(probe.seen, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button.state(), ButtonState::Normal);
}

TEST_F(PointerRoutingTest, EventsWaitForTheNextFrameAndTapsShowForOneFrame) {
  auto& area = Element("Area", {0, 0}, {1080, 1920});
  area.AddComponent<Image>();
  auto& trigger = area.AddComponent<PointerTrigger>();
  int downs = 0, clicks = 0;
  trigger.onPointerDown.AddListener([&] { ++downs; });
  trigger.onPointerClick.AddListener([&] { ++clicks; });

  input.PointerDown({5, 5});
  EXPECT_EQ(downs, 0);  // queued, not routed outside a frame
  world.Step();
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(input.pressedThisFrame());
  // The pointer moves 45 - 5 = 40 pixels before the release but stays on the same area, so this
  // still counts as a click: what lies under the pointer decides, not the distance moved.
  input.PointerMove({45, 5});
  input.PointerUp({45, 5});
  world.Step();
  EXPECT_FALSE(input.pressedThisFrame());
  EXPECT_TRUE(input.releasedThisFrame());
  EXPECT_FLOAT_EQ(input.pointerDelta().x, 40.0f);
  EXPECT_EQ(clicks, 1);
  // A frame without events clears the release flag and the delta, which describe a single frame.
  world.Step();
  EXPECT_FALSE(input.releasedThisFrame());
  EXPECT_EQ(input.pointerDelta(), glm::vec2(0.0f));
}

TEST_F(PointerRoutingTest, ClickHandlerMayDestroyItsOwnButton) {
  auto& button = ButtonAt("Button", {0, 0}, {200, 200});
  auto& probe = button.gameObject().AddComponent<PressProbe>();
  // The Ref tests false once its object is gone, so it can be checked after the destruction, where
  // a plain reference would dangle.
  Ref<SceneObject> obj = &button.gameObject();
  button.onClick.AddListener([&] { world.Destroy(obj.get()); });

  Tap({10, 10});
  // One more frame runs after the click, so routing also has to cope with a target that was
  // destroyed in its own handler.
  world.Step();
  EXPECT_FALSE(obj);
  (void)probe;
}

TEST_F(PointerRoutingTest, LosingFocusReleasesHeldPointersWithoutClicking) {
  auto& button = ButtonAt("Button", {0, 0}, {200, 200});
  auto& probe = button.gameObject().AddComponent<PressProbe>();
  const int& clicks = Clicks(button);

  input.PointerDown({10, 10});
  world.Step();
  // Pausing ends the held press: the next step sends the up event, so the button is not left
  // pressed, but no click comes with it.
  world.SetApplicationPaused(true);
  world.Step();
  EXPECT_FALSE(input.anyPointerHeld());
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"down", "up"}));
  input.PointerUp({10, 10});  // the late release finds nothing pressed
  world.Step();
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRoutingTest, SecondPointerPressesIndependently) {
  auto& left = ButtonAt("Left", {0, 0}, {200, 200});
  auto& right = ButtonAt("Right", {800, 0}, {200, 200});
  const int& leftClicks = Clicks(left);
  const int& rightClicks = Clicks(right);

  // Three events of two pointers are routed in one frame. Releasing pointer 1 clicks the right
  // button and must leave pointer 0 holding the left one.
  input.PointerDown({10, 10}, 0);
  input.PointerDown({810, 10}, 1);
  input.PointerUp({810, 10}, 1);
  world.Step();
  EXPECT_EQ(rightClicks, 1);
  EXPECT_EQ(left.state(), ButtonState::Pressed);
  input.PointerUp({10, 10}, 0);
  world.Step();
  EXPECT_EQ(leftClicks, 1);
}

TEST_F(PointerRoutingTest, FadeAlphaMultipliesThroughGroupsAndKeepsTheColour) {
  auto& panel = Element("Panel", {0, 0}, {100, 100});
  panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  auto& label = Element("Label", {0, 0}, {100, 100}, &panel);
  auto& text = label.AddComponent<Text>();
  text.color = {0.2f, 0.4f, 0.6f, 1.0f};

  text.SetAlpha(0.5f);
  // The group's 0.5 times the text's own 0.5 gives 0.25.
  EXPECT_FLOAT_EQ(text.EffectiveAlpha(), 0.25f);
  EXPECT_EQ(glm::vec3(text.color), glm::vec3(0.2f, 0.4f, 0.6f));
  // Alpha is clamped to 1 at the top.
  text.SetAlpha(3.0f);
  EXPECT_FLOAT_EQ(text.alpha(), 1.0f);
}

// A camera at the origin looking along +z, and signs standing in the town in front of it.
class WorldSpaceRoutingTest : public uitest::UiFixture {
 protected:
  // The aspect ratio matches the fixture's 1080 x 1920 screen. Looking along +z with y up puts +x
  // on the left of the screen; the tests don't depend on that, since they project their points
  // with this same matrix.
  glm::mat4 viewProjection =
      glm::perspective(glm::radians(60.0f), 1080.0f / 1920.0f, 0.1f, 100.0f) *
      glm::lookAt(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));

  // Builds a world-space canvas with a stretched child that carries the image and the button. The
  // scale of 0.01 turns canvas units into world units, so a width of 200 becomes 2.
  Button& Sign(const char* name, glm::vec3 position, glm::vec2 size) {
    auto& o = world.CreateObject(name);
    o.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    o.AddComponent<RectTransform>().sizeDelta = size;
    o.transform().SetPosition(position);
    o.transform().SetLocalScale(glm::vec3(0.01f));
    auto& face = world.CreateObject("Face", &o.transform());
    face.AddComponent<RectTransform>().Stretch();
    face.AddComponent<Image>();
    return face.AddComponent<Button>();
  }
  // Projects a world point to pixels: dividing by w gives -1 to 1 on each axis, which is mapped to
  // 0 to 1080 and 0 to 1920 with y upwards. A point on the view axis lands at (540, 960). The
  // point must lie in front of the camera, where w is positive.
  glm::vec2 OnScreen(glm::vec3 p) const {
    glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
    return (glm::vec2(clip) / clip.w + 1.0f) * 0.5f * glm::vec2(1080, 1920);
  }
};

TEST_F(WorldSpaceRoutingTest, PressesReachTheNearestSignThroughTheCamera) {
  auto& far = Sign("Far", {0, 0, 10}, {200, 100});  // 2 x 1 units
  auto& near = Sign("Near", {0, 0, 5}, {50, 50});   // 0.5 x 0.5 units
  const int& farClicks = Clicks(far);
  const int& nearClicks = Clicks(near);

  Tap(OnScreen({0, 0, 10}));
  EXPECT_EQ(nearClicks + farClicks, 0);  // no camera given: only overlays take hits

  input.SetWorldView(viewProjection);
  Tap(OnScreen({0, 0, 10}));
  EXPECT_EQ(nearClicks, 1);
  EXPECT_EQ(farClicks, 0);
  // The ray to this point crosses depth 5 at (0.35, 0.1), outside the near sign's half width of
  // 0.25, and meets the far sign within its half size of 1 x 0.5.
  Tap(OnScreen({0.7f, 0.2f, 10}));  // beside the near sign, on the far one
  EXPECT_EQ(farClicks, 1);
  // At depth 10 the far sign ends at x = 1, and at depth 5 the ray is at 0.65, past the near sign
  // too.
  Tap(OnScreen({1.3f, 0, 10}));  // beside both
  EXPECT_EQ(nearClicks + farClicks, 2);

  ButtonAt("Overlay", {0, 0}, {1080, 1920});  // screen-space UI covers the town
  Tap(OnScreen({0, 0, 10}));
  // Still 1 from before: the overlay took this tap although the near sign lies under the same
  // point.
  EXPECT_EQ(nearClicks, 1);
}

}  // namespace
