#pragma once
// Pointer (mouse or touch) events and the handler interfaces components implement to get them.
// An event goes to the nearest object up from the hit graphic that handles it (docs/ui.md).
#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0.0f};       // screen pixels, bottom-left origin, y up
  glm::vec2 pressPosition{0.0f};  // where this press began
  glm::vec2 delta{0.0f};          // movement since the previous event of this pointer
  Ref<SceneObject> hit;           // the topmost graphic under the pointer, if any
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};

// Goes to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};

// A press and release over the same click handler.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};

// Pointer movement while pressed, sent to the drag handler found at the press.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
