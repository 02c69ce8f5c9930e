/*
 * Converts canvases, their graphics and the joysticks into quads, appended in paint order to a
 * world batch and a screen batch. Collect sorts the world-space layers by depth, then takes the
 * screen layers in the order given, then the joysticks. For each graphic, AddGraphic resolves
 * rectangle, tint and fade once and hands them to AddImage or AddText, first for the shadow and
 * then for the graphic itself. CanvasMapping carries canvas units to their target space, so the
 * same code serves both batches. The layout_ buffer is shared by all texts and overwritten by
 * each.
 */
#include "frontend/ui/UiCollector.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayers.h"

namespace frontend {

namespace {

constexpr float kWorldTextOutline = 0.11f;  // distance-field units around world-space letters

// Maps the four corners one by one, in the order UiQuad expects, since a world-space canvas may be
// rotated.
std::array<glm::vec3, 4> Corners(const CanvasMapping& map, glm::vec2 min, glm::vec2 max) {
  return {map.Map(min), map.Map({max.x, min.y}), map.Map(max), map.Map({min.x, max.y})};
}

glm::vec4 FillOf(const engine::Image& image) {
  // A method of -1 means the whole image is shown, as in a default UiQuad.
  if (image.imageType != engine::ImageType::Filled) return {-1.0f, 1.0f, 0.0f, 0.0f};
  return {static_cast<float>(image.fillMethod), image.VisibleFill(),
          static_cast<float>(image.fillOrigin), image.fillClockwise ? 1.0f : 0.0f};
}

// Takes pixels directly, without a CanvasMapping, so it suits the screen batch.
void Circle(UiBatch& out, glm::vec2 centre, float radius, glm::vec4 color, UiShape shape,
            float parameter = 0) {
  UiQuad q;
  q.corners = {glm::vec3(centre + glm::vec2(-radius, -radius), 0),
               glm::vec3(centre + glm::vec2(radius, -radius), 0),
               glm::vec3(centre + glm::vec2(radius, radius), 0),
               glm::vec3(centre + glm::vec2(-radius, radius), 0)};
  q.color = color;
  q.shape = shape;
  q.parameter = parameter;
  out.Add(q);
}

}  // namespace

// On screen with 2 pixels per unit, (100, 50) becomes (200, 100, 0). In the world, mirroring flips
// x about the canvas's own origin before the matrix is applied.
glm::vec3 CanvasMapping::Map(glm::vec2 p) const {
  if (!world) return {p * pixelsPerUnit, 0.0f};
  if (mirrored) p.x = -p.x;
  return glm::vec3(toWorld * glm::vec4(p, 0.0f, 1.0f));
}

CanvasMapping MappingFor(const engine::Canvas& canvas, const ViewSetup& view) {
  CanvasMapping map;
  if (!canvas.worldSpace()) {
    map.pixelsPerUnit = canvas.ScaleFactor();
    return map;
  }
  map.world = true;
  map.toWorld = canvas.transform().localToWorldMatrix();
  // Its face is the side seen when looking along its forward axis.
  glm::vec3 forward = canvas.transform().forward();
  // Compares the forward axis with the direction from camera to canvas. A canvas at z = 10 facing
  // +z gives 10 for a camera at z = 0, so it is not mirrored; from z = 20 it gives -10 and is.
  map.mirrored = glm::dot(forward, canvas.transform().position() - view.position) < 0.0f;
  return map;
}

glm::vec4 TintForButton(const engine::SceneObject& object, glm::vec4 color) {
  const auto* button = object.GetComponent<engine::Button>();
  // A button component that is switched off leaves the colour alone, unlike the Disabled state,
  // which darkens it and halves its alpha.
  if (!button || !button->isActiveAndEnabled()) return color;
  switch (button->state()) {
    case engine::ButtonState::Pressed:
      return {glm::vec3(color) * 0.78f, color.a};
    case engine::ButtonState::Disabled:
      return {glm::vec3(color) * 0.78f, color.a * 0.5f};
    default:
      return color;
  }
}

void UiCollector::Collect(const engine::World& world, const ViewSetup& view, UiFrame& out,
                          const LiveComponents* live) {
  out.Clear();
  std::vector<engine::CanvasLayer> layers = engine::CollectCanvasLayers(world);
  // Holds pointers into layers, so layers must not change while this list is in use.
  std::vector<std::pair<float, const engine::CanvasLayer*>> worldLayers;
  for (const auto& layer : layers) {
    if (!layer.canvas->worldSpace()) continue;
    // Depth is measured along the view direction, not as distance to the camera, so it turns
    // negative behind it.
    float depth = glm::dot(layer.canvas->transform().position() - view.position, view.forward);
    worldLayers.emplace_back(depth, &layer);
  }
  // Far canvases come first so nearer ones cover them; the stable sort keeps the given order at
  // equal depth.
  std::stable_sort(worldLayers.begin(), worldLayers.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [depth, layer] : worldLayers) {
    if (depth <= 0) continue;  // behind the camera
    CanvasMapping map = MappingFor(*layer->canvas, view);
    for (const engine::Graphic* g : layer->graphics)
      AddGraphic(*g, map, out.world);
  }
  for (const auto& layer : layers) {
    if (layer.canvas->worldSpace()) continue;
    CanvasMapping map = MappingFor(*layer.canvas, view);
    for (const engine::Graphic* g : layer.graphics)
      AddGraphic(*g, map, out.screen);
  }
  // Gathers joysticks into the member only when the caller passed none.
  if (!live) {
    ownLive_.Gather(world);
    live = &ownLive_;
  }
  // Added after the screen layers, so joysticks end up on top of them.
  for (const engine::Joystick* stick : live->joysticks())
    AddJoystick(*stick, out.screen);
}

void UiCollector::AddGraphic(const engine::Graphic& graphic, const CanvasMapping& map,
                             UiBatch& out) {
  engine::ResolvedRect rect = engine::ResolveRect(graphic.gameObject());
  glm::vec4 color = TintForButton(graphic.gameObject(), graphic.color);
  // The fade from the groups above multiplies the tinted alpha, so a disabled button in a
  // half-faded group keeps a quarter of its alpha.
  color.a = std::clamp(color.a * engine::CanvasGroup::AlphaAbove(graphic.gameObject()), 0.0f, 1.0f);
  const auto* shadow = graphic.GetComponent<engine::Shadow>();
  const auto* image = dynamic_cast<const engine::Image*>(&graphic);
  const auto* text = dynamic_cast<const engine::Text*>(&graphic);
  float outline = map.world ? kWorldTextOutline : 0.0f;
  if (shadow && shadow->isActiveAndEnabled()) {
    glm::vec4 shade = shadow->effectColor;
    // With useGraphicAlpha the shadow fades along with its graphic.
    if (shadow->useGraphicAlpha) shade.a *= color.a;
    // Scales the offset with the element, so the shadow keeps its proportion when the element
    // grows.
    glm::vec2 offset = shadow->effectDistance * rect.placement.scale;
    if (shade.a > 0.0f) {
      if (image) AddImage(*image, rect, map, offset, shade, out);
      if (text) AddText(*text, rect, map, offset, shade, 0.0f, out);
    }
  }
  // Tested after the shadow, because a shadow that ignores the graphic's alpha is still drawn when
  // the graphic is invisible.
  if (color.a <= 0.0f) return;
  if (image) AddImage(*image, rect, map, glm::vec2(0.0f), color, out);
  if (text) AddText(*text, rect, map, glm::vec2(0.0f), color, outline, out);
}

void UiCollector::AddImage(const engine::Image& image, const engine::ResolvedRect& rect,
                           const CanvasMapping& map, glm::vec2 offset, glm::vec4 color,
                           UiBatch& out) {
  engine::UIRect r = rect.canvasRect();
  // Also keeps the aspect division below away from a zero height.
  if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
  const SpriteLook& look = sprites_.Look(image.sprite);
  UiQuad q;
  q.corners = Corners(map, r.min + offset, r.max() + offset);
  q.uvMin = {0.0f, 1.0f};  // pictures are stored top row first
  q.uvMax = {1.0f, 0.0f};
  q.color = color;
  q.shape = look.shape;
  q.parameter = look.parameter;
  if (look.shape == UiShape::RoundedRect) {
    // Corners stay round but never swallow a thin bar.
    q.parameter = std::min(look.parameter, 1.0f);
  }
  q.aspect = r.size.x / r.size.y;
  q.fill = FillOf(image);
  // Procedural looks carry -1 here, so neighbouring shapes can share one draw.
  q.sprite = look.image;
  out.Add(q);
}

void UiCollector::AddText(const engine::Text& text, const engine::ResolvedRect& rect,
                          const CanvasMapping& map, glm::vec2 offset, glm::vec4 color,
                          float outline, UiBatch& out) {
  // Stops before layout when there is no font or nothing to write.
  if (!font_ || text.text.empty()) return;
  // The font size follows the vertical scale, while wrapping uses the width of the canvas
  // rectangle.
  TextStyle style{text.fontSize * rect.placement.scale.y, text.alignment, text.wordWrap};
  LayoutText(*font_, text.text, style, rect.canvasRect(), layout_);
  for (const GlyphQuad& g : layout_.quads) {
    UiQuad q;
    q.corners = Corners(map, g.min + offset, g.max + offset);
    q.uvMin = g.uvMin;
    q.uvMax = g.uvMax;
    q.color = color;
    q.shape = UiShape::Glyph;
    q.parameter = outline;
    // Outline width travels in parameter and its opacity here; a width of 0 turns both off, as for
    // screen text and shadows.
    q.outline = outline > 0.0f ? 0.75f : 0.0f;
    out.Add(q);
  }
}

void UiCollector::AddJoystick(const engine::Joystick& stick, UiBatch& out) {
  const engine::Canvas* canvas = engine::Canvas::Of(stick.gameObject());
  // Joysticks are drawn in screen pixels, so one on a world-space canvas is left out. One without
  // a canvas is still drawn.
  if ((canvas && canvas->worldSpace()) || !stick.backgroundVisible()) return;
  float radius = stick.RadiusPixels();
  glm::vec2 centre = stick.BackgroundCenter();
  glm::vec2 handle = stick.HandlePosition();
  Circle(out, centre, radius, {1.0f, 1.0f, 1.0f, 0.22f}, UiShape::Circle);
  Circle(out, centre, radius, {1.0f, 1.0f, 1.0f, 0.65f}, UiShape::Ring, 0.06f);
  // With a radius of 100, a dark disc of radius 46 sits 5 below the handle's centre. The handle of
  // radius 44 is added after it and covers most of it, leaving a shadow along the lower edge.
  Circle(out, handle + glm::vec2(0.0f, -radius * 0.05f), radius * 0.46f, {0.0f, 0.0f, 0.0f, 0.2f},
         UiShape::Circle);
  Circle(out, handle, radius * 0.44f, {1.0f, 1.0f, 1.0f, 0.92f}, UiShape::Circle);
}

}  // namespace frontend
