#pragma once
// Slot objects a stack has given up, kept inactive under the stack's own object and handed out
// again before new ones are made: a stack that shrinks and grows on every trip (a pooled
// customer, a reused box) makes its slots once.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class SlotReserve {
 public:
  // Takes `slot` off its stack and keeps it, inactive, under `holder`.
  void Park(engine::Transform& slot, engine::Transform& holder);
  // A slot appended to `slots`, at local position `at`, unit scale, no rotation: a parked one
  // when there is one, else a new object named `name`.
  engine::Transform& Take(engine::Transform& slots, const char* name, const glm::vec3& at);
  std::size_t parked() const;

 private:
  std::vector<engine::Ref<engine::Transform>> parked_;
};
