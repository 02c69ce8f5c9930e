#pragma once
// Draws one model template of a scene document offscreen into an icon with our own renderer:
// the model alone under the scene's sun, seen from the front and above as the town camera sees
// goods, framed to fit, over a transparent background. Needs a current OpenGL context.
#include <string>

#include "engine/core/FieldCodec.h"
#include "frontend/icons/IconCompose.h"
#include "frontend/render/Renderer.h"

namespace frontend {

struct IconView {
  int frame = 1024;           // pixels of the square frame drawn before it is shrunk
  float pitch = 28.0f;        // degrees the view looks down
  float flatPitch = 62.0f;    // for flat models (far wider than tall), so their face shows
  float fieldOfView = 20.0f;  // narrow: little perspective
};

class ModelIconRenderer {
 public:
  explicit ModelIconRenderer(IconLayout layout = {}, IconView view = {});
  // Builds the renderer's shaders; failures are error lines.
  bool Init();
  // The icon of `templateName` from `scene` (a parsed scene document; `source` names it in
  // errors). Empty, with `error` saying what and where, when the template is missing, does not
  // load or draws nothing.
  RgbaImage Render(const engine::Json& scene, const std::string& templateName,
                   const std::string& source, std::string& error);

 private:
  IconLayout layout_;
  IconView view_;
  Renderer renderer_;
};

// The scene document that holds only `templateName` (with the templates it uses), the scene's
// first top-level light and one copy of the model; null with `error` when there is no such
// template.
engine::Json IconSceneFor(const engine::Json& scene, const std::string& templateName,
                          std::string& error);

}  // namespace frontend
