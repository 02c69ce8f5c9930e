#pragma once
// Turns the world's UI model into the frame's UI quads: every canvas layer in order, each
// graphic with its drop shadow, buttons tinted by their state, texts laid out with the font, and
// on-screen joysticks drawn where they are held. World-space canvases are mapped into the town
// through their Transform and drawn far to near; one seen from behind is mirrored so that its
// text still reads left to right.
#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "frontend/render/LiveComponents.h"
#include "frontend/render/RenderList.h"
#include "frontend/text/FontAtlas.h"
#include "frontend/text/TextLayout.h"
#include "frontend/ui/SpriteCatalog.h"
#include "frontend/ui/UiGeometry.h"

namespace engine {
class Canvas;
class Graphic;
class Image;
class Joystick;
class Text;
struct ResolvedRect;
}  // namespace engine

namespace frontend {

// Where a canvas's units go: screen pixels, or world space through the canvas's matrix.
struct CanvasMapping {
  bool world = false;
  float pixelsPerUnit = 1;
  glm::mat4 toWorld{1.0f};
  bool mirrored = false;
  glm::vec3 Map(glm::vec2 canvasPoint) const;
};

CanvasMapping MappingFor(const engine::Canvas& canvas, const ViewSetup& view);
// The colour a button's graphic is drawn with in each state.
glm::vec4 TintForButton(const engine::SceneObject& object, glm::vec4 color);

class UiCollector {
 public:
  // `font` may be null: texts are then skipped.
  UiCollector(const FontAtlas* font, SpriteCatalog& sprites) : font_(font), sprites_(sprites) {}

  // `live` gives the joysticks when the caller has just gathered them; else they are found here.
  void Collect(const engine::World& world, const ViewSetup& view, UiFrame& out,
               const LiveComponents* live = nullptr);

 private:
  void AddGraphic(const engine::Graphic& graphic, const CanvasMapping& map, UiBatch& out);
  void AddImage(const engine::Image& image, const engine::ResolvedRect& rect,
                const CanvasMapping& map, glm::vec2 offset, glm::vec4 color, UiBatch& out);
  void AddText(const engine::Text& text, const engine::ResolvedRect& rect, const CanvasMapping& map,
               glm::vec2 offset, glm::vec4 color, float outline, UiBatch& out);
  void AddJoystick(const engine::Joystick& stick, UiBatch& out);

  const FontAtlas* font_;
  SpriteCatalog& sprites_;
  TextLayoutResult layout_;
  LiveComponents ownLive_;
};

}  // namespace frontend
