/*
 * Plays child tweens and callbacks from a single playhead. Entries are accepted only before the
 * start, and each one stretches the duration to cover it. Render then turns every playhead move
 * into seeks on the children, in insertion order going forward and in reverse going back;
 * callbacks fire only on the way forward.
 */
#include "engine/anim/SequenceCore.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
bool Reached(double mark, double time) {
  return mark <= time + TweenCore::kEpsilon;
}
}  // namespace

SequenceCore::SequenceCore(const Time& clock) : TweenCore(clock, 0) {
  settings.ease = Ease::Linear;
}

bool SequenceCore::Editable() const {
  if (started() || killed()) {
    Log::Warning("Tweens: a sequence cannot change after it has started");
    return false;
  }
  return true;
}

bool SequenceCore::Insert(double at, std::shared_ptr<TweenCore> child) {
  if (!Editable()) return false;
  if (!child || child.get() == this || child->nested() || child->started() || child->killed()) {
    Log::Warning("Tweens: only a fresh tween can be added to a sequence");
    return false;
  }
  if (child->settings.loops < 0) {
    Log::Warning("Tweens: an endless tween inside a sequence plays its loop once");
    child->settings.loops = 1;
  }
  child->MarkNested();
  at = std::max(0.0, at);
  lastStart_ = at;
  // A child of span 2 placed at 1.5 stretches a 3-second sequence to 3.5.
  SetDuration(std::max(duration(), at + child->Span()));
  entries_.push_back({at, std::move(child), {}});
  return true;
}

bool SequenceCore::InsertCallback(double at, Action callback) {
  if (!Editable()) return false;
  at = std::max(0.0, at);
  SetDuration(std::max(duration(), at));
  entries_.push_back({at, nullptr, std::move(callback)});
  return true;
}

bool SequenceCore::AppendInterval(double interval) {
  if (!Editable()) return false;
  SetDuration(duration() + std::max(0.0, interval));
  return true;
}

bool SequenceCore::Prepend(double interval) {
  if (!Editable()) return false;
  interval = std::max(0.0, interval);
  for (Entry& e : entries_)
    e.at += interval;
  lastStart_ += interval;
  SetDuration(duration() + interval);
  return true;
}

void SequenceCore::Render(double from, double to, bool entering, bool withCallbacks) {
  if (to >= from) {
    RenderForward(from, to, entering, withCallbacks);
  } else {
    RenderBackward(to, withCallbacks);
  }
}

void SequenceCore::RenderForward(double from, double to, bool entering, bool withCallbacks) {
  const std::uint64_t gen = generation();
  // Entries are in insertion order, not time order, so one not yet reached is skipped rather than
  // ending the loop.
  for (const Entry& e : entries_) {
    if (!Reached(e.at, to)) continue;
    if (e.tween) {
      // Capped at the span, so a child passed over in one long frame still lands on its end.
      e.tween->SeekNested(std::min(to - e.at, e.tween->Span()), withCallbacks);
    } else if (withCallbacks && (entering || !Reached(e.at, from))) {
      // Moving from 0.4 to 0.6 fires a callback at 0.5 but not one at 0.4, which the previous move
      // already reached, unless the sequence is just being entered.
      if (!Call(e.callback)) return;
    }
    // Children and callbacks can run code that changes or kills this sequence, so the pass stops
    // once the generation differs.
    if (generation() != gen || killed()) return;
  }
}

void SequenceCore::RenderBackward(double to, bool withCallbacks) {
  const std::uint64_t gen = generation();
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    // With a child at 1 of span 2, moving back to 3 or later leaves it alone, while moving to 0.5
    // seeks it to 0.
    if (!it->tween || !it->tween->entered() || to >= it->at + it->tween->Span()) continue;
    it->tween->SeekNested(std::max(0.0, to - it->at), withCallbacks);
    if (generation() != gen || killed()) return;
  }
}

}  // namespace engine
