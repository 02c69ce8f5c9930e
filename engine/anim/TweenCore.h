#pragma once
// The timeline every tween shares: delay, loops, direction, play state and callbacks. Concrete
// tweens (property tweeners, sequences) only say how a moment of their content looks (Render).
// Owned by the Tweens system or by the sequence the tween was added to; code holds Tween handles.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/anim/Curve.h"
#include "engine/anim/Ease.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

template <>
struct EnumNames<LoopType> {
  static constexpr const char* kNames[] = {"Restart", "Yoyo"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 2;
};

struct TweenSettings {
  float delay = 0;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  bool autoKill = true;   // killed when it completes
  bool unscaled = false;  // runs on real time, ignoring the time scale
  Ease ease = kDefaultEase;
  std::optional<Curve> easeCurve;  // replaces the ease when set (evaluated over 0..1)
};

// A tween's callback, run without copying it: the action is shared, so running it costs no
// allocation whatever it captures, and one that replaces itself while it runs stays alive until
// it returns. Set from an Action (allocates once, when set).
class TweenCallback {
 public:
  TweenCallback() = default;
  TweenCallback(Action action)  // NOLINT: set from any Action, as the fields always were
      : action_(action ? std::make_shared<const Action>(std::move(action)) : nullptr) {}
  explicit operator bool() const { return action_ != nullptr; }
  // Keeps the action alive for the caller while it runs.
  std::shared_ptr<const Action> Hold() const { return action_; }

 private:
  std::shared_ptr<const Action> action_;
};

struct TweenCallbacks {
  TweenCallback onStart;         // once, when it first plays after its delay
  TweenCallback onUpdate;        // after every render
  TweenCallback onStepComplete;  // at the end of each loop
  TweenCallback onComplete;      // when the last loop ends
  TweenCallback onRewind;        // when it gets back to its start (played backwards or rewound)
};

class TweenCore {
 public:
  // Times closer than this count as reached, so accumulated frame steps hit exact marks.
  static constexpr double kEpsilon = 1e-5;

  TweenCore(const Time& clock, double duration);
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  TweenSettings settings;
  TweenCallbacks callbacks;
  Ref<RefTarget> target;  // the tween stops when it is destroyed
  Ref<RefTarget> link;    // the tween is killed when it is destroyed
  bool hasTarget = false;
  bool hasLink = false;

  // ---- frame step (top-level tweens, from the Tweens system) ----
  void Tick(double delta);
  // True during the frame the tween was made or restarted: that frame renders its start.
  bool HeldThisFrame() const { return heldFrame_ == clock_.frameCount(); }

  // ---- control ----
  void Play();
  void Pause() { playing_ = false; }
  void PlayForward();
  void PlayBackwards();
  void Restart(bool includeDelay);
  void Rewind();
  void Complete(bool withCallbacks);
  void Kill(bool complete);

  // ---- nesting: a sequence moves its children to a local time (delay included) ----
  void SeekNested(double local, bool withCallbacks);
  void MarkNested() { nested_ = true; }

  // ---- state ----
  double duration() const { return duration_; }
  double FullDuration() const;  // all loops; infinite for endless loops
  double Span() const { return settings.delay + FullDuration(); }
  double Position() const { return loopIndex_ * duration_ + loopTime_; }
  int CompletedLoops() const { return loopIndex_; }
  bool killed() const { return killed_; }
  bool nested() const { return nested_; }
  bool playing() const { return playing_ && !killed_; }
  bool complete() const { return complete_; }
  bool backwards() const { return backwards_; }
  bool started() const { return startCalled_; }
  bool entered() const { return entered_; }
  bool Alive() const;  // its target and link still exist

 protected:
  void SetDuration(double duration) { duration_ = duration; }
  float Eased(double progress) const;
  // Prepares the content on first use (start values); false when it cannot run any more.
  virtual bool Startup() { return true; }
  // Shows the content moving from time `from` to `to` (both in 0..duration). `entering` is
  // true when `from` lies before the start (first render, or after a rewind).
  virtual void Render(double from, double to, bool entering, bool withCallbacks) = 0;
  // Runs a callback; false when the tween was killed or restarted by it (stop rendering).
  bool Call(const TweenCallback& callback);
  std::uint64_t generation() const { return generation_; }

 private:
  void MoveForward(double amount, bool withCallbacks);
  void MoveBackward(double amount, bool withCallbacks);
  bool RenderSpan(double from, double to, bool withCallbacks);
  double ContentTime(double loopTime) const;
  bool IsLastLoop() const;
  void Finish(bool withCallbacks);
  void ReachedStart(bool withCallbacks);
  void Hold() { heldFrame_ = clock_.frameCount(); }

  const Time& clock_;
  double duration_;
  double loopTime_ = 0;
  int loopIndex_ = 0;
  double delayElapsed_ = 0;
  std::uint64_t heldFrame_;
  std::uint64_t generation_ = 0;  // bumped by restarts and kills, so running renders stop
  bool delayDone_ = false;
  bool startCalled_ = false;
  bool startupDone_ = false;
  bool entered_ = false;
  bool playing_ = true;
  bool backwards_ = false;
  bool complete_ = false;
  bool killed_ = false;
  bool nested_ = false;
};

}  // namespace engine
