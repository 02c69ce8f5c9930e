#pragma once
// Fades, locks or lets pointers through a whole UI subtree at once (a panel, a speech box).
// Groups multiply down the hierarchy; a disabled group has no effect.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;    // false: buttons below ignore clicks
  bool blocksRaycasts = true;  // false: graphics below take no pointer hits

  float GetAlpha() const { return alpha; }
  void SetAlpha(float a);

  // The product of the alphas of the enabled groups on `object` and its ancestors.
  static float AlphaAbove(const SceneObject& object);
  static bool InteractableAbove(const SceneObject& object);
  static bool BlocksRaycastsAbove(const SceneObject& object);
};

}  // namespace engine
