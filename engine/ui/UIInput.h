#pragma once
// Routes pointer events fed in screen pixels (bottom-left origin) to UI handlers, at the start
// of the next frame, and keeps this frame's pointer state for code that polls.
#include <glm/glm.hpp>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class World;
class Graphic;

class UIInput : public WorldSystem {
 public:
  explicit UIInput(World& world) : world_(world) {}
  // Before physics and the other early systems: a click is seen in the frame it happens.
  int order() const override { return -100; }

  void PointerDown(glm::vec2 screenPoint, int pointerId = 0);
  void PointerMove(glm::vec2 screenPoint, int pointerId = 0);
  void PointerUp(glm::vec2 screenPoint, int pointerId = 0);
  // The camera's view-projection matrix (OpenGL clip space), so that presses also reach
  // world-space canvases; the frontend sets it each frame. Without it only screen-space
  // canvases take hits.
  void SetWorldView(const glm::mat4& viewProjection) { worldView_ = viewProjection; }
  void ClearWorldView() { worldView_.reset(); }
  // The graphic a press at `screenPoint` would land on now.
  Graphic* Raycast(glm::vec2 screenPoint) const;

  // A window's coordinates (origin top left, y down) in ours.
  static glm::vec2 FromTopLeft(glm::vec2 point, glm::vec2 screenSize) {
    return {point.x, screenSize.y - point.y};
  }

  // State of the frame being run (routed in its PreUpdate).
  bool pressedThisFrame() const { return pressedThisFrame_; }
  bool releasedThisFrame() const { return releasedThisFrame_; }
  glm::vec2 pointerDelta() const { return frameDelta_; }  // pixels moved this frame
  glm::vec2 pointerPosition() const { return position_; }
  bool anyPointerHeld() const { return !presses_.empty(); }
  std::size_t queuedEvents() const { return queue_.size(); }

  // Routes what was queued at once; the frame does this by itself.
  void RouteQueued();

  void PreUpdate() override;
  // Losing focus releases every held pointer (no clicks), so nothing stays pressed.
  void ApplicationPause(bool paused) override;

 private:
  enum class Kind { Down, Move, Up, Cancel };
  struct Queued {
    Kind kind;
    glm::vec2 point;
    int pointerId;
  };
  struct Press {
    Ref<SceneObject> upTarget;  // took the press: receives the release
    Ref<SceneObject> clickTarget;
    Ref<SceneObject> dragTarget;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 position{0.0f};
  };

  void Route(const Queued& e);
  void RouteDown(glm::vec2 point, int id);
  void RouteMove(glm::vec2 point, int id);
  void RouteUp(glm::vec2 point, int id, bool cancelled);
  PointerEventData EventFor(int id, glm::vec2 point, const Press* press) const;

  World& world_;
  std::optional<glm::mat4> worldView_;
  std::vector<Queued> queue_;
  std::unordered_map<int, Press> presses_;
  glm::vec2 position_{0.0f};
  glm::vec2 frameDelta_{0.0f};
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
};

}  // namespace engine
