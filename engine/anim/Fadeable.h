#pragma once
// Something with an opacity that fade tweens can drive: UI images and texts, renderers.
// Components implement it next to their colour; DOFade and TweenAnimation find it by type.
namespace engine {

class Fadeable {
 public:
  virtual ~Fadeable() = default;
  virtual float alpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
