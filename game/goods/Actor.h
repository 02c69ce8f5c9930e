#pragma once
// Base of everything that walks and carries (Player, Customer, Worker): an Inventory with the
// transfer settings that facilities read, the contact rule that reports touched facilities,
// the callbacks through which a facility reports on a transfer, the carrying pose (animation
// layer 1) and the growing, shrinking and layout of the stack.
// Subclasses that override Start must call Actor::Start (it initialises the arms).
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Curve.h"
#include "game/goods/Inventory.h"
#include "game/goods/ObjectContacts.h"

enum class ArmsState : std::int32_t { Up = 0, Down = 1, MovingUp = 2, MovingDown = 3 };

template <>
struct engine::EnumNames<ArmsState> {
  static constexpr const char* kNames[] = {"Up", "Down", "MovingUp", "MovingDown"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 4;
};

class Actor : public Inventory {
 public:
  static constexpr std::string_view PLAYER = "Player";
  static constexpr std::string_view WORKER = "Worker";
  static constexpr std::string_view CUSTOMER = "Customer";
  static inline const glm::vec3 GFX_POS{0.0f, -0.95f, 0.0f};  // rest position of gfx

  // ---- transfer settings (scene fields, or set by the subclass) ----
  TransitionType fetchType = TransitionType::Jump;  // items flying into this actor
  float fetchPerSecond = 4;
  float fetchDuration = 0.3f;
  engine::Curve fetchCurve = engine::Curve::Linear();
  TransitionType releaseType = TransitionType::Jump;  // items this actor gives away
  float releasePerSecond = 4;
  float releaseDuration = 0.3f;
  engine::Curve releaseCurve = engine::Curve::Linear();
  engine::Ref<engine::Transform> pocket;  // where collected cash flies to
  engine::Ref<engine::Transform> gfx;     // the graphics child
  float armsDuration = 0.25f;             // seconds to raise or lower the arms fully

  // ---- state ----
  bool initiated = false;
  ArmsState armsState = ArmsState::Up;
  engine::RoutineHandle armsRoutine;
  int animatorSpeed = engine::Animator::StringToHash("speed");
  // Facilities whose trigger volume the actor is inside, in contact order, each held as its
  // stack (AsRealEstate gives the facility). Kept by the contact rule for every actor.
  std::vector<engine::Ref<Inventory>> estatesInContact;

  // ---- callbacks ----
  void Arms(bool carry) override;
  void ForceCheckItems() override;
  // The contact rule keeps estatesInContact before these run; subclasses turn them into links.
  virtual void Reached(RealEstate* realEstate) { (void)realEstate; }
  virtual void Left(RealEstate* realEstate) { (void)realEstate; }
  virtual void TaskComplete() {}
  virtual void DemandProduct() {}
  virtual void DemandFulfilled() {}
  virtual void DropTask() {}
  virtual engine::Transform* BoxHolder() { return &transform(); }
  virtual engine::Animator* Anim() { return nullptr; }

  // A template so that callers, who know RealEstate, instantiate it.
  template <class Estate>
  bool InContactWith(const Estate* estate) const;

  // The facility with the lowest crowd; among several such, the nearest (first on ties).
  // A template so that callers, who know RealEstate, instantiate it; null for an empty list.
  template <class Estate>
  Estate* BestAvailableEstate(const std::vector<Estate*>& estates) const;

  // Makes the stack exactly `capacity` slots. A decrease takes effect at the end of the frame.
  void AdjustCapacity(int capacity);
  // Lays the slots out at the heights of the goods they hold (the player's pile).
  void ReAdjustInventoryPositions();
  // Lays the slots out for workers (a uniform column) and customers (by the goods held).
  void AdjustInventoryPositions(float height);
  // Holds gfx at its rest pose; subclasses call it every frame.
  void AdjustGFx();

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  // Reports a facility once however many of its colliders the actor touches: the first
  // overlapping collider reaches it, the last one leaving leaves it.
  void LookForRealEstate(engine::Collider& other, bool enter);
  // Ends every facility contact without a word: later exits of their colliders are ignored.
  void ForgetContacts();
  void IncreaseCapacity(int amount);
  void DecreaseCapacity(int amount);

 private:
  engine::Routine ArmsMovement(bool carry);
  engine::Routine Cap();
  void SetArmsWeight(float weight);
  void InitiateArms();
  float SlotHeight(int index);
  void PlaceSlot(int index, float height);
  void CheckDuplicate(int index);
  void CheckStrays(int index);

  int pendingDecrease_ = 0;  // slots a Cap at the end of this frame will remove
  ObjectContacts facilityContacts_;
};

template <class Estate>
bool Actor::InContactWith(const Estate* estate) const {
  if (!estate) return false;
  const Inventory* stack = estate;
  for (const auto& e : estatesInContact) {
    if (e.get() == stack) return true;
  }
  return false;
}

template <class Estate>
Estate* Actor::BestAvailableEstate(const std::vector<Estate*>& estates) const {
  Estate* best = nullptr;
  for (Estate* e : estates) {
    if (e && (!best || e->Crowd() < best->Crowd())) best = e;
  }
  if (!best) return nullptr;
  const glm::vec3 here = transform().position();
  Estate* nearest = nullptr;
  float nearestDistance = 0;
  int candidates = 0;
  for (Estate* e : estates) {
    if (!e || e->Crowd() != best->Crowd()) continue;
    ++candidates;
    float d = glm::distance(here, e->transform().position());
    if (!nearest || d < nearestDistance) {
      nearest = e;
      nearestDistance = d;
    }
  }
  return candidates == 1 ? best : nearest;
}
