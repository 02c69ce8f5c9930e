#pragma once
// A step as a list of small operations run one after another on the frame clock: each is asked
// every frame whether it is done, and a finished one hands the rest of the frame to the next.
#include <functional>
#include <vector>

namespace tutorial {

// Returns true once done; called every frame with that frame's seconds (0 when it is entered in
// the middle of a frame).
using Op = std::function<bool(float dt)>;

class TutorialScript {
 public:
  void Load(std::vector<Op> ops);
  // Runs the current operation and every following one that ends at once. True when all ended.
  bool Step(float dt);
  bool Done() const { return next_ >= ops_.size(); }

 private:
  std::vector<Op> ops_;
  std::size_t next_ = 0;
};

// Building blocks.
Op Do(std::function<void()> action);
Op WaitSeconds(float seconds);
Op WaitUntil(std::function<bool()> condition);
Op WaitWhile(std::function<bool()> condition);
// Calls `each` every frame, then ends once `until` holds (checked before each call).
Op RepeatUntil(std::function<bool()> until, std::function<void()> each);

}  // namespace tutorial
