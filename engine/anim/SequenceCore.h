#pragma once
// A timeline of child tweens and callbacks placed at fixed times. Children start lazily, when
// the sequence first reaches them, so each one begins from the value its target has by then.
// Callbacks fire in the frame the playhead reaches their time moving forward.
#include <memory>
#include <vector>

#include "engine/anim/TweenCore.h"

namespace engine {

class SequenceCore : public TweenCore {
 public:
  explicit SequenceCore(const Time& clock);

  // False (and a warning) when the sequence already started or the child cannot be nested.
  bool Insert(double at, std::shared_ptr<TweenCore> child);
  bool InsertCallback(double at, Action callback);
  // Appending places after everything so far; joining at the start of the last child.
  double End() const { return duration(); }
  double LastStart() const { return lastStart_; }
  // Lengthens the sequence by an empty stretch at its end.
  bool AppendInterval(double interval);
  // Shifts everything already placed later by `interval`.
  bool Prepend(double interval);

 protected:
  void Render(double from, double to, bool entering, bool withCallbacks) override;

 private:
  struct Entry {
    double at;
    std::shared_ptr<TweenCore> tween;  // or a callback
    TweenCallback callback;
  };
  bool Editable() const;
  void RenderForward(double from, double to, bool entering, bool withCallbacks);
  void RenderBackward(double to, bool withCallbacks);

  std::vector<Entry> entries_;
  double lastStart_ = 0;
};

}  // namespace engine
