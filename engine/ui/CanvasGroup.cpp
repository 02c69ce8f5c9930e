/*
 * Combines the settings of the canvas groups that apply to an object. Each query walks from the
 * object up to the root through ForEachGroupAbove: alphas multiply, while a single false flag
 * decides the other two. Nothing is cached, so changes show in the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"

namespace engine {

namespace {

template <class F>
void ForEachGroupAbove(const SceneObject& object, F&& f) {
  // The walk starts at the object itself, so its own group counts too.
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (g && g->enabled() && !g->destroyed()) f(*g);
    }
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float a) {
  // std::clamp would let NaN through, and it would then spread into each product below.
  if (std::isnan(a)) return;
  alpha = std::clamp(a, 0.0f, 1.0f);
}

float CanvasGroup::AlphaAbove(const SceneObject& object) {
  float a = 1.0f;
  // Two nested groups at 0.5 give 0.25; no group leaves 1.
  ForEachGroupAbove(object, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::InteractableAbove(const SceneObject& object) {
  bool ok = true;
  ForEachGroupAbove(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::BlocksRaycastsAbove(const SceneObject& object) {
  bool ok = true;
  ForEachGroupAbove(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

ORCHARD_REFLECT(CanvasGroup) {
  r.Field("alpha", &CanvasGroup::alpha);
  r.Field("interactable", &CanvasGroup::interactable);
  r.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  r.Method("SetAlpha", &CanvasGroup::SetAlpha);
}

}  // namespace engine
