/*
 * Recycles a stack's slot objects: Park switches one off and moves it under the holder, and Take
 * returns the one parked last or creates a new object.
 */
#include "game/goods/SlotReserve.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void SlotReserve::Park(engine::Transform& slot, engine::Transform& holder) {
  slot.gameObject().SetActive(false);
  slot.SetParent(&holder, false);
  parked_.emplace_back(&slot);
}

engine::Transform& SlotReserve::Take(engine::Transform& slots, const char* name,
                                     const glm::vec3& at) {
  // A parked slot destroyed with something else (a scene unload) is simply gone.
  while (!parked_.empty() && !parked_.back())
    parked_.pop_back();
  engine::Transform* slot = nullptr;
  if (!parked_.empty()) {
    slot = parked_.back().get();
    parked_.pop_back();
    slot->SetParent(&slots, false);
    slot->gameObject().SetActive(true);
  } else {
    slot = &slots.gameObject().world().CreateObject(name, &slots).transform();
  }
  // Both paths meet here because a reused slot still has the pose of its former place. It also
  // keeps its old name, since name is used only for new objects.
  slot->SetLocalRotation(glm::quat(1, 0, 0, 0));
  slot->SetLocalScale(glm::vec3(1.0f));
  slot->SetLocalPosition(at);
  return *slot;
}

std::size_t SlotReserve::parked() const {
  // Take removes dead entries only from the end, so the list's size could count slots that no
  // longer exist.
  return static_cast<std::size_t>(
      std::count_if(parked_.begin(), parked_.end(), [](const auto& s) { return bool(s); }));
}
