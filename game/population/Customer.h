#pragma once
// The AI shopper: walks its shopping list from stall to stall with a path-finding agent, shows
// a demand bubble at an empty stall, queues at the counter, takes its box and flies back to an
// entrance, where the entrance trigger returns it to its manager's pool.
#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Curve.h"
#include "engine/core/FieldCodec.h"
#include "engine/nav/NavAgent.h"
#include "engine/ui/Image.h"
#include "game/estates/RealEstateManager.h"
#include "game/goods/Actor.h"

class ActorManager;

enum class CustomerState : std::int32_t { Shopping = 0, CheckingOut = 1, Leaving = 2 };

template <>
struct engine::EnumNames<CustomerState> {
  static constexpr const char* kNames[] = {"Shopping", "CheckingOut", "Leaving"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 3;
};

class Customer : public Actor {
 public:
  using Task = RealEstateManager::CustomerGoal;  // take `first` goods from any one of `second`

  // ---- scene fields ----
  engine::Ref<engine::NavAgent> pathAgent;
  engine::Ref<engine::Animator> animator;  // float "speed"; layer 2 is the flying pose
  engine::Ref<engine::Transform> boxHolder;
  engine::Ref<engine::SceneObject> demandObj;  // the bubble, hidden by default
  engine::Ref<engine::Image> demandRend;       // the picture inside the bubble
  float flyBlendDuration = 0.3f;
  float takeOffDuration = 0.5f;
  float flightAltitude = 3.0f;
  float flightDuration = 1.5f;
  engine::Curve takeOffCurve = engine::Curve::EaseInOut();
  engine::Curve flightCurve = engine::Curve::EaseInOut();

  // ---- state ----
  engine::Ref<ActorManager> actorManager;
  CustomerState customerState = CustomerState::Shopping;
  engine::Ref<RealEstate> targetRealEstate;
  bool requireProduct = false;
  bool notFirstTask = false;  // a stack resize was made on this trip
  int taskIndex = 0;
  std::vector<Task> tasks;
  Task currentTask;
  std::vector<engine::Ref<RealEstate>> tempEstates;  // candidates of the current entry

  void Init(ActorManager* manager) { actorManager = manager; }
  // Starts a trip with a list from the manager (called when the manager releases it).
  void BeginShopping();
  // Starts a trip with the given list: BeginShopping with a list chosen by the caller.
  void ShopFor(std::vector<Task> list);
  void PackYourStuff() { DeepCleanInventory(); }
  bool AllDone() const { return customerState == CustomerState::Leaving; }

  engine::Animator* Anim() override { return animator.get(); }
  void Reached(RealEstate* realEstate) override;
  void TaskComplete() override;
  void DemandProduct() override;
  void DemandFulfilled() override;
  engine::Transform* BoxHolder() override;

  // Replaces the stack's per-frame check: the walking pose and the graphics' rest pose.
  void Update() override;

 private:
  // The trip's start once `tasks` holds its list.
  void StartTrip();
  void ExecuteNextTask();
  void PickNextStall();
  void MakeRoomFor(int count);
  void GoToTarget();
  void TakeOff();
  engine::Routine Flight();
  engine::Routine PoseBlend();

  std::vector<RealEstate*> picks_;  // scratch of PickNextStall, kept for its storage
  std::vector<Task> spareTasks_;    // entries of longer earlier lists, kept for their storage
};
