#pragma once
// The world's tween runner. Every frame, after Update and routines (PostUpdate), it advances
// each running tween by the frame's scaled time (or real time for tweens set to ignore the
// time scale). A tween's clock is the game time since it was made: made during a frame's
// Update it renders its start in that frame's PostUpdate, and it moves from the next frame on.
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/anim/Tweener.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class World;

class Tweens : public WorldSystem {
 public:
  explicit Tweens(World& world);
  // The world's runner, made on first use.
  static Tweens& Of(World& world);

  int order() const override { return 50; }
  void PostUpdate() override;

  // A tween of any value reached through a getter and a setter; it stops when `target`
  // (if given) is destroyed. The getter is read once, when the tween starts.
  template <class T>
  Tween To(RefTarget* target, std::function<T()> get, std::function<void(const T&)> set, T end,
           float duration);
  template <class T>
  Tween Punch(RefTarget* target, std::function<T()> get, std::function<void(const T&)> set,
              const glm::vec3& punch, float duration, int vibrato, float elasticity);
  Sequence NewSequence();

  // Kills the tweens whose target or link is `target`; returns how many.
  int Kill(const RefTarget& target, bool complete = false);
  int KillAll(bool complete = false);
  // Running (not killed, not nested) tweens.
  int ActiveCount() const;

  const Time& clock() const;
  // Takes a new core under the runner's control.
  std::weak_ptr<TweenCore> Add(std::shared_ptr<TweenCore> core, RefTarget* target);

 private:
  World& world_;
  std::vector<std::shared_ptr<TweenCore>> active_;
  // Frame deltas in double precision, so long tweens hit their marks exactly.
  double lastTime_;
  double lastUnscaledTime_;
};

template <class T>
Tween Tweens::To(RefTarget* target, std::function<T()> get, std::function<void(const T&)> set,
                 T end, float duration) {
  auto core =
      std::make_shared<ValueTweener<T>>(clock(), std::move(get), std::move(set), end, duration);
  return Tween(Add(std::move(core), target));
}

template <class T>
Tween Tweens::Punch(RefTarget* target, std::function<T()> get, std::function<void(const T&)> set,
                    const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  auto shape = PunchShape::Make(punch, duration, vibrato, elasticity);
  auto core =
      std::make_shared<PunchTweener<T>>(clock(), std::move(get), std::move(set), shape, duration);
  return Tween(Add(std::move(core), target));
}

}  // namespace engine
