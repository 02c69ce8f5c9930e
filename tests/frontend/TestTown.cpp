/*
 * Fills a world with a small fixed scene for the render tests: camera, sun, coloured shapes on a
 * ground plane, a label standing in the world and a cash display on the screen. Everything is made
 * in the constructor, and the pointers it stores refer to objects the world owns. The tests rely
 * on the sizes and colours chosen here.
 */
#include "TestTown.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace frontend::tests {

namespace {

using engine::Primitive;

// Creates a root object with one coloured mesh. The returned reference belongs to the world.
engine::SceneObject& Shape(engine::World& world, const char* name, Primitive primitive,
                           glm::vec3 position, glm::vec3 scale, glm::vec4 color) {
  auto& o = world.CreateObject(name);
  o.transform().SetPosition(position);
  o.transform().SetLocalScale(scale);
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.primitive = primitive;
  r.color = color;
  return o;
}

// Adds the rect that sizes a UI object; callers adjust anchors and pivot on the result.
engine::RectTransform& Rect(engine::SceneObject& o, glm::vec2 size) {
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.sizeDelta = size;
  return rt;
}

}  // namespace

TestTown::TestTown(engine::World& world) {
  auto& cam = world.CreateObject("Main Camera");
  cam.transform().SetPosition({0.0f, 9.0f, -10.0f});
  // The aim must be set before the label is made, since the label copies the camera's direction.
  cam.transform().LookAt({0.0f, 0.0f, 1.5f});
  cam.AddComponent<engine::Camera>();
  camera = &cam;

  auto& sun = world.CreateObject("Sun");
  sun.transform().SetEulerAngles({55.0f, 35.0f, 0.0f});
  sun.AddComponent<engine::Light>();

  ground = &Shape(world, "Ground", Primitive::Plane, {0, 0, 0}, {3, 1, 3}, kGround);
  // The boxes' centre height is half their vertical scale: 0.5 for 1 here and 0.75 for 1.5 on the
  // next one.
  Shape(world, "RedBox", Primitive::Box, {-2.2f, 0.5f, 2.0f}, {1, 1, 1}, {0.92f, 0.32f, 0.26f, 1});
  Shape(world, "BlueBox", Primitive::Box, {2.2f, 0.75f, 3.0f}, {1.2f, 1.5f, 1.2f},
        {0.25f, 0.5f, 0.92f, 1});
  Shape(world, "Apple", Primitive::Sphere, {0.0f, 0.6f, 0.5f}, glm::vec3(1.2f),
        {0.95f, 0.78f, 0.2f, 1});
  Shape(world, "Trunk", Primitive::Cylinder, {-3.5f, 0.75f, 5.0f}, {0.5f, 1.5f, 0.5f},
        {0.55f, 0.36f, 0.22f, 1});
  Shape(world, "Crown", Primitive::Cone, {-3.5f, 2.3f, 5.0f}, {1.8f, 1.8f, 1.8f},
        {0.2f, 0.62f, 0.3f, 1});

  auto& plate = world.CreateObject("Label");
  plate.transform().SetPosition({0.0f, 2.6f, 1.0f});
  // UI units become world units: the 320 x 110 plate is 3.2 x 1.1 in the world, the size
  // RenderTest projects to find the letters.
  plate.transform().SetLocalScale(glm::vec3(0.01f));
  // Aims along the camera's forward direction, not at the camera, so the plate lies parallel to
  // the image and its text is not skewed. The position must already be set.
  plate.transform().LookAt(plate.transform().position() + cam.transform().forward());
  auto& canvas = plate.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::CanvasRenderMode::WorldSpace;
  Rect(plate, {320, 110});
  auto& back = plate.AddComponent<engine::Image>();
  back.color = {0.1f, 0.12f, 0.16f, 0.55f};
  back.sprite = "Panel";
  auto& words = world.CreateObject("Text", &plate.transform());
  // The zero size goes with Stretch(): the text takes its extent from the plate.
  auto& wordsRect = Rect(words, {0, 0});
  wordsRect.Stretch();
  auto& text = words.AddComponent<engine::Text>();
  text.text = "Apples";
  text.fontSize = 72;
  text.color = kLabelText;
  label = &plate;
  labelText = &words;

  auto& hud = world.CreateObject("Hud");
  hud.AddComponent<engine::Canvas>();
  auto& pill = world.CreateObject("CashPill", &hud.transform());
  auto& pillRect = Rect(pill, {360, 110});
  // Both anchors and the pivot sit at the top centre, so the offset of -40 puts the pill's upper
  // edge 40 units below the top of the screen.
  pillRect.anchorMin = pillRect.anchorMax = {0.5f, 1.0f};
  pillRect.pivot = {0.5f, 1.0f};
  pillRect.anchoredPosition = {0, -40};
  pill.AddComponent<engine::Image>().color = {0.13f, 0.16f, 0.22f, 0.8f};
  auto& cash = world.CreateObject("Cash", &pill.transform());
  Rect(cash, {0, 0}).Stretch();
  auto& cashLabel = cash.AddComponent<engine::Text>();
  cashLabel.text = "$ 1,250";
  cashLabel.fontSize = 64;
  // About (255, 219, 76) in bytes; RenderTest counts pixels near this gold, so its limits must
  // follow a change here.
  cashLabel.color = {1.0f, 0.86f, 0.3f, 1.0f};
  cashText = &cash;
}

}  // namespace frontend::tests
