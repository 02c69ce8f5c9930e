#pragma once
// Fade tweens: opacity from its value at the start to `alpha`. The target must be a component
// (so the tween can tell when it is destroyed); anything else is refused with a warning.
#include <functional>

#include "engine/anim/Fadeable.h"
#include "engine/anim/Tween.h"

namespace engine {

class Component;

Tween DOFade(Fadeable& target, float alpha, float duration);
// Any alpha behind a getter and a setter, stopping when `owner` is destroyed.
Tween DOFade(Component& owner, std::function<float()> get, std::function<void(float)> set,
             float alpha, float duration);

}  // namespace engine
