/*
 * Runs a step's operations in order on the frame clock and builds the closures it is made of. The
 * cursor stays on an operation until that returns true, and any progress, such as the seconds
 * left, lives inside the closure itself.
 */
#include "game/tutorial/TutorialScript.h"

#include <utility>

namespace tutorial {

void TutorialScript::Load(std::vector<Op> ops) {
  ops_ = std::move(ops);
  next_ = 0;
}

bool TutorialScript::Step(float dt) {
  while (next_ < ops_.size()) {
    if (!ops_[next_](dt)) return false;
    ++next_;
    // With dt 0.5, WaitSeconds(0.2) ends and a following WaitSeconds(1) still has its full second
    // to wait; the surplus 0.3 is dropped.
    dt = 0.0f;  // the rest of the frame belongs to the next operation, which has seen no time
  }
  return true;
}

Op Do(std::function<void()> action) {
  return [action = std::move(action)](float) {
    action();
    return true;
  };
}

Op WaitSeconds(float seconds) {
  return [left = seconds](float dt) mutable {
    left -= dt;
    return left <= 0.0f;
  };
}

Op WaitUntil(std::function<bool()> condition) {
  return [condition = std::move(condition)](float) { return condition(); };
}

Op WaitWhile(std::function<bool()> condition) {
  return [condition = std::move(condition)](float) { return !condition(); };
}

Op RepeatUntil(std::function<bool()> until, std::function<void()> each) {
  return [until = std::move(until), each = std::move(each)](float) {
    if (until()) return true;
    each();
    return false;
  };
}

}  // namespace tutorial
