#pragma once
// Weak handles to running tweens. A handle never keeps a tween alive: once the tween is killed
// (or its world is gone) every call on the handle does nothing and queries read as idle.
// Setters return the handle so calls chain: DOScale(t, 1, 0.25f).SetEase(Ease::OutBack);
#include <memory>

#include "engine/anim/TweenCore.h"

namespace engine {

class SceneObject;
class Component;

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}

  // ---- settings (before it starts) ----
  Tween& SetEase(Ease ease);
  Tween& SetEase(const Curve& curve);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
  Tween& SetAutoKill(bool autoKill);
  Tween& SetUpdate(bool ignoreTimeScale);
  // Plain value tweens only: the end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Plain value tweens only: runs from the end value back to the value at the start.
  Tween& From(bool from = true);
  // Kills the tween when `owner` is destroyed; link every tween whose callbacks use a component.
  Tween& SetLink(SceneObject& owner);
  Tween& SetLink(Component& owner);
  Tween& OnStart(Action action);
  Tween& OnUpdate(Action action);
  Tween& OnStepComplete(Action action);
  Tween& OnComplete(Action action);
  Tween& OnRewind(Action action);

  // ---- control ----
  void Play();
  void Pause();
  void PlayForward();
  void PlayBackwards();
  void Restart(bool includeDelay = true);
  void Rewind();
  // Jumps to the end; withCallbacks also fires the callbacks inside a sequence on the way.
  void Complete(bool withCallbacks = false);
  void Kill(bool complete = false);

  // ---- state ----
  bool IsActive() const;  // not killed
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsBackwards() const;
  float Elapsed() const;  // position on the timeline, loops included, delay excluded
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;

  // The shared core while the tween is alive (for the tween system and sequences).
  std::shared_ptr<TweenCore> Lock() const;

 private:
  template <class F>
  Tween& Edit(F&& f);
  std::weak_ptr<TweenCore> core_;
};

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::weak_ptr<TweenCore> core) : Tween(std::move(core)) {}

  // Children must be fresh tweens (not started, not in another sequence); they leave the
  // tween system's own control and play as parts of this sequence.
  Sequence& Append(const Tween& tween);
  Sequence& Join(const Tween& tween);  // at the start of the last child added
  Sequence& Insert(float atTime, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(Action callback);
  Sequence& InsertCallback(float atTime, Action callback);
};

}  // namespace engine
