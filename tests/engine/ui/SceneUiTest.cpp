/*
 * Loads interface scenes from JSON text into an empty world and checks what the loader made of
 * them. The first test looks objects up by their id, compares component fields with the scene's
 * values, and then fires the button and the trigger to see their wired calls change other
 * components. The second feeds in a bad enum name and expects an error that points at the field,
 * with no objects left in the world.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Every UI type and field as a scene writes it, and a button wired to a label and a ring.
const char* kScene = R"({
  "objects": [
    {"id": "hud", "name": "Hud", "components": [
      {"type": "Canvas", "sortingOrder": 3, "scaleMode": "ScaleWithScreenSize",
       "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1}],
     "children": [
      {"id": "ring", "name": "Ring", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [10, 20], "sizeDelta": [64, 64]},
        {"type": "Image", "sprite": "ring", "color": [1, 0.5, 0, 1], "imageType": "Filled",
         "fillMethod": "Radial360", "fillOrigin": 2, "fillClockwise": false, "fillAmount": 0.25}]},
      {"id": "label", "name": "Label", "components": [
        {"type": "RectTransform"},
        {"type": "Text", "text": "100", "fontSize": 48, "alignment": "BottomRight",
         "raycastTarget": false}]},
      {"id": "buy", "name": "Buy", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 120]},
        {"type": "Image"},
        {"type": "Shadow", "effectDistance": [4, -6], "effectColor": [0, 0, 0, 0.3]},
        {"type": "Button", "interactable": true, "onClick": [
          {"target": "#label", "component": "Text", "call": "SetText", "arg": "bought"},
          {"target": "#ring", "component": "Image", "call": "SetFillAmount", "arg": 1.0},
          {"target": "#ring", "component": "Image", "call": "SetAlpha", "arg": 0.5}]}]},
      {"id": "panel", "name": "Panel", "components": [
        {"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": true},
        {"type": "PointerTrigger", "onPointerClick": [
          {"target": "#label", "component": "Text", "call": "SetText", "arg": "tapped"}]}]},
      {"id": "stick", "name": "Stick", "components": [
        {"type": "RectTransform"}, {"type": "Image"},
        {"type": "Joystick", "backgroundRadius": 90, "handleRange": 0.8, "deadZone": 0.1,
         "floating": false}]}
    ]}
  ]})";

TEST(SceneUiTest, SceneConfiguresEveryUiTypeAndWiresButtons) {
  World world;
  SceneError error;
  // The lines below use the looked-up objects without null checks, so a failed load has to end the
  // test here. The loader's own message is printed with the failure.
  ASSERT_TRUE(SceneLoader::LoadText(world, kScene, "hud.json", error)) << error.ToString();

  auto* canvas = world.Find("#hud")->GetComponent<Canvas>();
  EXPECT_EQ(canvas->sortingOrder, 3);
  EXPECT_EQ(canvas->matchWidthOrHeight, 1.0f);
  auto* ring = world.Find("#ring")->GetComponent<Image>();
  EXPECT_EQ(ring->sprite, "ring");
  EXPECT_EQ(ring->imageType, ImageType::Filled);
  // The scene gives the origin as the plain number 2, so this pins that number to the named
  // constant; changing the constant would change the meaning of existing scenes.
  EXPECT_EQ(ring->fillOrigin, Image::kRadialTop);
  EXPECT_FALSE(ring->fillClockwise);
  EXPECT_FLOAT_EQ(ring->VisibleFill(), 0.25f);
  // The rectangle equals the scene's values just when one canvas unit is one pixel. The canvas
  // follows the screen height, so this also relies on the world's default screen being 1920 high.
  EXPECT_EQ(world.Find("#ring")->GetComponent<RectTransform>()->ScreenRect(),
            (UIRect{{10, 20}, {64, 64}}));
  auto* label = world.Find("#label")->GetComponent<Text>();
  EXPECT_EQ(label->alignment, TextAlignment::BottomRight);
  // The alignment maps to a fraction of the rectangle with y upwards, so the bottom right is (1,
  // 0).
  EXPECT_EQ(Text::AlignmentPoint(label->alignment), glm::vec2(1, 0));
  EXPECT_FALSE(label->raycastTarget);
  EXPECT_EQ(world.Find("#buy")->GetComponent<Shadow>()->effectDistance, glm::vec2(4, -6));
  auto* stick = world.Find("#stick")->GetComponent<Joystick>();
  EXPECT_FLOAT_EQ(stick->backgroundRadius, 90.0f);
  EXPECT_FALSE(stick->floating);

  // One click runs the three wired calls before it returns, so the pointers fetched above show the
  // new values without a world step. The button is a sibling of the panel, not its child, so the
  // panel's non-interactable group does not lock it.
  ASSERT_TRUE(world.Find("#buy")->GetComponent<Button>()->Click());
  EXPECT_EQ(label->text, "bought");
  // The call's argument replaces the fill of 0.25 that the scene had set.
  EXPECT_FLOAT_EQ(ring->fillAmount, 1.0f);
  EXPECT_FLOAT_EQ(ring->alpha(), 0.5f);

  // The event is fired directly, without a pointer hit, so this checks the wiring alone and the
  // group's interactable flag plays no part.
  world.Find("#panel")->GetComponent<PointerTrigger>()->onPointerClick.Invoke();
  EXPECT_EQ(label->text, "tapped");
}

TEST(SceneUiTest, UnknownEnumNameIsALoadErrorAtItsPath) {
  World world;
  SceneError error;
  const char* bad = R"({"objects": [{"components": [{"type": "Image", "fillMethod": "Spiral"}]}]})";
  EXPECT_FALSE(SceneLoader::LoadText(world, bad, "bad.json", error));
  // The path counts objects and components from zero and ends in the offending field's name, which
  // lets a scene author find the spot.
  EXPECT_EQ(error.path, "objects[0].components[0].fillMethod");
  // The bad component sits in an object that was being loaded, and that object must not stay
  // behind half built.
  EXPECT_EQ(world.ObjectCount(), 0u);
}

}  // namespace
