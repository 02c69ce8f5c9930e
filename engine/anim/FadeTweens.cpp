/*
 * Turns fades into float tweens in the owner's world: the Fadeable form wraps the target's alpha
 * in two closures and passes them to the general form.
 */
#include "engine/anim/FadeTweens.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Tween DOFade(Component& owner, std::function<float()> get, std::function<void(float)> set,
             float alpha, float duration) {
  return Tweens::Of(owner.world())
      .To<float>(
          &owner, std::move(get), [set = std::move(set)](const float& a) { set(a); }, alpha,
          duration);
}

Tween DOFade(Fadeable& target, float alpha, float duration) {
  auto* owner = dynamic_cast<Component*>(&target);
  if (!owner) {
    Log::Warning("Tweens: a fade target must be a component");
    return {};
  }
  Ref<Component> ref(owner);
  // Both closures test ref before using target, a plain reference to the same object that does not
  // outlive it.
  auto get = [ref, &target] { return ref ? target.alpha() : 0.0f; };
  auto set = [ref, &target](float a) {
    if (ref) target.SetAlpha(a);
  };
  return DOFade(*owner, get, set, alpha, duration);
}

}  // namespace engine
