/*
 * Moves one tween along its timeline. A top-level tween is driven by Tick, which uses up the delay
 * and then steps by a frame delta; a nested one by SeekNested, which turns a local time into a
 * step. Both reach MoveForward or MoveBackward, which cut the step at loop edges and give each
 * piece to RenderSpan. The position is loopIndex_ plus loopTime_. Rewind, Restart, Complete and
 * Kill change generation_, so a move whose callback called one of them returns without writing its
 * old position back.
 */
#include "engine/anim/TweenCore.h"

#include <algorithm>
#include <limits>

namespace engine {

TweenCore::TweenCore(const Time& clock, double duration)
    : clock_(clock), duration_(std::max(0.0, duration)), heldFrame_(clock.frameCount()) {}

double TweenCore::FullDuration() const {
  // Zero length wins over endless loops, so this stays 0 and not infinity even with loops at -1.
  if (duration_ <= 0) return 0;
  if (settings.loops < 0) return std::numeric_limits<double>::infinity();
  // A loop count of 0 runs once: 2 s with loops 0 lasts 2 s, with loops 3 it lasts 6 s.
  return duration_ * std::max(1, settings.loops);
}

bool TweenCore::Alive() const {
  return (!hasTarget || target) && (!hasLink || link);
}

float TweenCore::Eased(double progress) const {
  const float p = static_cast<float>(std::clamp(progress, 0.0, 1.0));
  if (settings.easeCurve) return settings.easeCurve->Evaluate(p);
  return EaseValue(settings.ease, p);
}

bool TweenCore::Call(const TweenCallback& callback) {
  if (!callback) return !killed_;
  const std::uint64_t before = generation_;
  const std::shared_ptr<const Action> running = callback.Hold();  // it may replace itself
  (*running)();
  return generation_ == before && !killed_;
}

// ---- frame step ------------------------------------------------------------------------------

void TweenCore::Tick(double delta) {
  if (killed_ || !playing_) return;
  if (!Alive()) return Kill(false);
  if (!delayDone_) {
    delayElapsed_ += delta;
    if (delayElapsed_ < settings.delay - kEpsilon) return;
    // The part of the step beyond the delay moves the tween: with a delay of 0.5, going from 0.4
    // by 0.2 leaves 0.1.
    delta = std::max(0.0, delayElapsed_ - settings.delay);
    delayDone_ = true;
  }
  if (!startCalled_) {
    // Set before the call and kept by Restart, so a restart from inside onStart does not fire it
    // again.
    startCalled_ = true;
    if (!Call(callbacks.onStart)) return;
  }
  if (backwards_) {
    MoveBackward(delta, true);
  } else {
    MoveForward(delta, true);
  }
}

// ---- moving along the timeline ---------------------------------------------------------------

double TweenCore::ContentTime(double loopTime) const {
  // Odd Yoyo loops run the content in reverse: with duration 2, loop 1 at loop time 0.5 shows
  // content time 1.5.
  const bool mirrored = settings.loopType == LoopType::Yoyo && loopIndex_ % 2 == 1;
  return mirrored ? duration_ - loopTime : loopTime;
}

bool TweenCore::IsLastLoop() const {
  return duration_ <= 0 || (settings.loops >= 0 && loopIndex_ + 1 >= std::max(1, settings.loops));
}

bool TweenCore::RenderSpan(double from, double to, bool withCallbacks) {
  const std::uint64_t before = generation_;
  if (!startupDone_) {
    startupDone_ = true;
    if (!Startup()) {
      Kill(false);
      return false;
    }
  }
  const bool entering = !entered_;
  entered_ = true;
  Render(ContentTime(from), ContentTime(to), entering, withCallbacks);
  // Rendering can itself run callbacks, so the tween may have been killed or restarted before
  // onUpdate is due.
  if (generation_ != before || killed_) return false;
  return !withCallbacks || Call(callbacks.onUpdate);
}

// One step may cross several loops. With duration 1, loops 3, loop time 0.75 and amount 0.5, it
// renders 0.75 to 1, moves to loop 1 with 0.25 left, then renders 0 to 0.25.
void TweenCore::MoveForward(double amount, bool withCallbacks) {
  // A top-level tween runs onStepComplete and onComplete even without withCallbacks; a nested one
  // stays silent then.
  const bool own = !nested_ || withCallbacks;
  while (true) {
    double to = loopTime_ + std::min(amount, duration_ - loopTime_);
    amount -= to - loopTime_;
    if (duration_ - to <= kEpsilon) to = duration_;
    if (!RenderSpan(loopTime_, to, withCallbacks)) return;
    loopTime_ = to;
    if (to < duration_) return;
    if (IsLastLoop()) return Finish(own);
    ++loopIndex_;
    loopTime_ = 0;
    if (own && !Call(callbacks.onStepComplete)) return;
    if (settings.loopType == LoopType::Restart) {
      Render(duration_, 0, false, false);  // back to the start of the content
      // The next loop counts as a fresh entry, so Render gets `entering` again at its time 0.
      entered_ = false;
    }
    if (amount <= 0) return;
  }
}

void TweenCore::MoveBackward(double amount, bool withCallbacks) {
  complete_ = false;
  while (true) {
    double to = loopTime_ - std::min(amount, loopTime_);
    amount -= loopTime_ - to;
    if (to <= kEpsilon) to = 0;
    if (!RenderSpan(loopTime_, to, withCallbacks)) return;
    loopTime_ = to;
    if (to > 0) return;
    if (loopIndex_ == 0) return ReachedStart(!nested_ || withCallbacks);
    --loopIndex_;
    loopTime_ = duration_;
    // Restart content has to jump to its end before it plays backwards; Yoyo content is already
    // there, as the neighbouring loop is mirrored.
    if (settings.loopType == LoopType::Restart) Render(0, duration_, false, false);
    if (amount <= 0) return;
  }
}

void TweenCore::Finish(bool ownCallbacks) {
  complete_ = true;
  // A nested tween is neither stopped nor killed here, so its sequence can still move it back.
  if (nested_) {
    if (ownCallbacks) Call(callbacks.onComplete);
    return;
  }
  playing_ = false;
  if (!Call(callbacks.onComplete)) return;
  if (complete_ && settings.autoKill) Kill(false);
}

void TweenCore::ReachedStart(bool ownCallbacks) {
  entered_ = false;  // playing forward again fires the callbacks at time 0 again
  if (nested_) return;
  playing_ = false;
  if (ownCallbacks) Call(callbacks.onRewind);
}

// ---- control ---------------------------------------------------------------------------------

void TweenCore::Play() {
  if (killed_) return;
  // Starts only when there is somewhere to go: not at the end going forward, nor at 0 going
  // backwards.
  if (backwards_ ? Position() > 0 : !complete_) playing_ = true;
}

void TweenCore::PlayForward() {
  if (killed_) return;
  backwards_ = false;
  if (!complete_) playing_ = true;
}

void TweenCore::PlayBackwards() {
  if (killed_) return;
  backwards_ = true;
  delayDone_ = true;  // a delay only holds back the forward start
  if (Position() > 0) playing_ = true;
}

void TweenCore::Rewind() {
  if (killed_ || nested_) return;
  ++generation_;
  // Must come before loopIndex_ is reset, because ContentTime needs the old loop to know whether
  // it was mirrored. Start values are not read again later, since startupDone_ stays set.
  if (entered_) Render(ContentTime(loopTime_), 0, false, false);
  const bool wasAway = entered_;
  loopIndex_ = 0;
  loopTime_ = 0;
  entered_ = false;
  complete_ = false;
  playing_ = false;
  delayDone_ = false;
  delayElapsed_ = 0;
  if (wasAway && !nested_) Call(callbacks.onRewind);
}

void TweenCore::Restart(bool includeDelay) {
  if (killed_ || nested_) return;
  ++generation_;
  if (entered_) Render(ContentTime(loopTime_), 0, false, false);
  loopIndex_ = 0;
  loopTime_ = 0;
  entered_ = false;
  complete_ = false;
  backwards_ = false;
  playing_ = true;
  delayElapsed_ = 0;
  delayDone_ = !includeDelay || settings.delay <= 0;
  // Makes HeldThisFrame true, so the runner gives this frame a zero step and the start is shown.
  Hold();
}

void TweenCore::Complete(bool withCallbacks) {
  if (killed_ || nested_ || complete_) return;
  ++generation_;
  // Makes the distance below finite: in the third loop loopIndex_ is 2, so loops becomes 3.
  if (settings.loops < 0) settings.loops = loopIndex_ + 1;  // end the loop it is in
  delayDone_ = true;
  startCalled_ = true;
  backwards_ = false;
  complete_ = false;
  MoveForward(FullDuration() - Position(), withCallbacks);
}

void TweenCore::Kill(bool complete) {
  if (killed_) return;
  if (complete && !nested_) {
    Complete(false);
    if (killed_) return;  // completing killed it already (auto-kill)
  }
  killed_ = true;
  playing_ = false;
  ++generation_;
}

// ---- nesting ---------------------------------------------------------------------------------

void TweenCore::SeekNested(double local, bool withCallbacks) {
  if (killed_ || !Alive()) return;
  if (!entered_ && local < settings.delay - kEpsilon) return;
  if (!startCalled_) {
    startCalled_ = true;
    if (withCallbacks && !Call(callbacks.onStart)) return;
  }
  // With delay 1 and duration 2, local time 2.5 gives 1.5; from position 1 that is a forward step
  // of 0.5.
  const double target = std::clamp(local - settings.delay, 0.0, FullDuration());
  const double now = Position();
  // A tween not yet entered goes forward even by 0, so that its start is rendered.
  if (!entered_ || target > now) {
    MoveForward(target - now, withCallbacks);
  } else if (target < now) {
    MoveBackward(now - target, withCallbacks);
  }
}

}  // namespace engine
