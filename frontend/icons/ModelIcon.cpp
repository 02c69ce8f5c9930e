/*
 * Renders one template by building a short-lived world around it. IconSceneFor cuts the scene
 * document down to the template, the templates it refers to and one light; Render builds and
 * activates that, measures the model, adds a camera, steps the world once and passes the frame it
 * reads back to ComposeIcon. The two share an ordering rule: the model is the last entry in
 * `objects`, and Render takes the last root as the model. Measuring comes before the camera is
 * placed, since its distance and clip planes follow from the bounds.
 */
#include "frontend/icons/ModelIcon.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <set>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneLoader.h"

namespace frontend {

namespace {

constexpr float kFlatShare = 0.35f;  // height below this share of the width: a flat model

// Names of the templates `value` refers to ("$Name").
void CollectTemplateUses(const engine::Json& value, const engine::Json& templates,
                         std::set<std::string>& names) {
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    // The walk goes into a template only when its name is newly inserted, so templates that refer
    // to each other in a circle still end it. A `$` string that names no template is ignored here.
    if (s.size() > 1 && s[0] == '$' && templates.contains(s.substr(1)) &&
        names.insert(s.substr(1)).second) {
      CollectTemplateUses(templates[s.substr(1)], templates, names);
    }
    return;
  }
  if (value.is_array() || value.is_object()) {
    for (const auto& item : value) {
      CollectTemplateUses(item, templates, names);
    }
  }
}

// Looks only at the object's own components: a light on a child, or one that comes from a template
// the object uses, is not found.
bool HasLight(const engine::Json& object) {
  if (!object.is_object() || !object.contains("components") || !object["components"].is_array()) {
    return false;
  }
  return std::any_of(object["components"].begin(), object["components"].end(),
                     [](const engine::Json& c) {
                       return c.is_object() && c.value("type", std::string()) == "Light";
                     });
}

// World-space bounds that start inverted, so the first point sets both ends. Testing x alone is
// enough because ModelBounds widens all three axes with each point; a box of zero thickness does
// not count as empty.
struct Box {
  glm::vec3 min{std::numeric_limits<float>::max()};
  glm::vec3 max{std::numeric_limits<float>::lowest()};
  bool empty() const { return max.x < min.x; }
};

Box ModelBounds(const engine::SceneObject& model) {
  Box box;
  for (const auto* shape : model.GetComponentsInChildren<engine::MeshRenderer>()) {
    // Hidden shapes would widen the box and leave the visible part small in the frame.
    if (!shape->visible()) continue;
    glm::mat4 m = shape->transform().localToWorldMatrix();
    glm::vec3 half = engine::PrimitiveHalfExtents(shape->primitive);
    // Bits 0, 1 and 2 of `corner` pick the signs of x, y and z, so 5 gives (+x, -y, +z). All eight
    // corners are needed because, once rotated, any of them can be the outermost on an axis.
    for (int corner = 0; corner < 8; ++corner) {
      glm::vec3 local((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                      (corner & 4) ? half.z : -half.z);
      glm::vec3 world(m * glm::vec4(local, 1.0f));
      box.min = glm::min(box.min, world);
      box.max = glm::max(box.max, world);
    }
  }
  return box;
}

// A camera that sees the whole box from the front, looking down by `pitch` degrees.
void FrameCamera(engine::SceneObject& cameraObject, const Box& box, float pitch,
                 float fieldOfView) {
  glm::vec3 centre = (box.min + box.max) * 0.5f;
  float radius = std::max(glm::length(box.max - box.min) * 0.5f, 1e-3f);
  // Fits the sphere around the box, so the result holds for any pitch. The sine is used because
  // the edge of the view touches the sphere in front of its centre. At 20 degrees and radius 1, 1
  // / sin(10°) = 5.76, and the 5% of slack makes it 6.05.
  float distance = radius / std::sin(glm::radians(fieldOfView * 0.5f)) * 1.05f;
  auto& transform = cameraObject.transform();
  // The rotation is set before the position, which is worked out from forward().
  transform.SetEulerAngles({pitch, 0.0f, 0.0f});
  transform.SetPosition(centre - transform.forward() * distance);
  auto* camera = cameraObject.GetComponent<engine::Camera>();
  camera->fieldOfView = fieldOfView;
  // The planes lie 1.5 radii either side of the centre, which encloses the sphere. The floor of
  // 0.01 matters for wide views, where the distance can drop below 1.5 radii and the near plane
  // would fall behind the camera.
  camera->nearClipPlane = std::max(distance - radius * 1.5f, 0.01f);
  camera->farClipPlane = distance + radius * 1.5f;
  // Black and clear: edges come out premultiplied, and the haze adds nothing of its own.
  camera->backgroundColor = glm::vec4(0.0f);
}

}  // namespace

engine::Json IconSceneFor(const engine::Json& scene, const std::string& templateName,
                          std::string& error) {
  if (!scene.is_object() || !scene.contains("templates") || !scene["templates"].is_object() ||
      !scene["templates"].contains(templateName)) {
    error = "templates: no template '" + templateName + "'";
    return nullptr;
  }
  const engine::Json& templates = scene["templates"];
  // Seeded with the template itself, so a reference back to it does not start a second walk.
  std::set<std::string> used{templateName};
  CollectTemplateUses(templates[templateName], templates, used);
  engine::Json doc = {{"name", "Icon of " + templateName},
                      {"templates", engine::Json::object()},
                      {"objects", engine::Json::array()}};
  for (const std::string& name : used) {
    doc["templates"][name] = templates[name];
  }
  if (scene.contains("objects") && scene["objects"].is_array()) {
    for (const auto& object : scene["objects"]) {
      if (!HasLight(object)) continue;
      // The light is copied without its children, which would otherwise be built into the picture
      // too.
      engine::Json sun = object;
      sun.erase("children");
      doc["objects"].push_back(sun);
      break;
    }
  }
  doc["objects"].push_back({{"name", "Model"}, {"use", "$" + templateName}});
  return doc;
}

ModelIconRenderer::ModelIconRenderer(IconLayout layout, IconView view)
    : layout_(layout), view_(view), renderer_([] {
        RendererSettings settings;
        // No multisampling: sample patterns differ between drivers, and the frame is shrunk
        // several times over anyway.
        settings.samples = 0;
        settings.transparentBackground = true;
        return settings;
      }()) {}

bool ModelIconRenderer::Init() {
  return renderer_.Init();
}

RgbaImage ModelIconRenderer::Render(const engine::Json& scene, const std::string& templateName,
                                    const std::string& source, std::string& error) {
  engine::Json doc = IconSceneFor(scene, templateName, error);
  if (doc.is_null()) {
    error = source + ": " + error;
    return {};
  }
  engine::World world;
  engine::SceneBuild build;
  engine::SceneError sceneError;
  if (!engine::SceneLoader::Build(world, doc, source + " (template " + templateName + ")", build,
                                  sceneError)) {
    error = sceneError.ToString();
    return {};
  }
  engine::SceneLoader::Activate(world, build);
  // Relies on the roots keeping the order of `objects`, where the model comes after the light, if
  // there is one.
  const engine::SceneObject* model = build.roots.empty() ? nullptr : build.roots.back().get();
  Box box = model ? ModelBounds(*model) : Box{};
  if (box.empty()) {
    error = source + ": template '" + templateName + "' has no visible shape to draw";
    return {};
  }
  glm::vec3 size = box.max - box.min;
  // A 4 x 1 x 4 model is flat, as 1 is below 0.35 * 4 = 1.4, and gets the steeper pitch; at height
  // 2 it would not.
  bool flat = size.y < kFlatShare * std::max(size.x, size.z);
  auto& cameraObject = world.CreateObject("IconCamera");
  cameraObject.AddComponent<engine::Camera>();
  FrameCamera(cameraObject, box, flat ? view_.flatPitch : view_.pitch, view_.fieldOfView);
  world.Step();
  renderer_.Render(world, glm::ivec2(view_.frame));
  RgbaImage icon = ComposeIcon(renderer_.ReadFrameRgba(), layout_);
  // The bounds check above works from shapes, so only here does it show that no pixel received
  // alpha.
  if (icon.empty()) {
    error = source + ": template '" + templateName + "' drew nothing in the icon frame";
  }
  return icon;
}

}  // namespace frontend
